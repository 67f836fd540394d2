#pragma once

#include "app/seams.h"
#include "widgets/messagedialogs.h"

#include <memory>

namespace zq {

// The seams of the running program: message boxes, the sound server's client, the real
// pause, the executable's path, the system's tick count and date, the browser.
class RealSeams
{
public:
    RealSeams();
    ~RealSeams();
    Seams seams();
    MessageDialogs &dialogs() { return m_dialogs; }

private:
    MessageDialogs m_dialogs;
    std::unique_ptr<SoundOutput> m_sound;
    std::unique_ptr<Pause> m_pause;
};

} // namespace zq
