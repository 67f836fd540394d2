#pragma once

#include "common/dialogs.h"
#include "widgets/themerenderer.h"

class QWidget;

namespace zq {

// The real notices and questions: modal message boxes.
class MessageDialogs : public Dialogs
{
public:
    explicit MessageDialogs(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }
    // The colours of the claim question; the built-in theme's until set.
    void setTheme(const ThemeRenderer &theme) { m_theme = theme; }
    void notice(const QString &text) override;
    bool confirm(const QString &title, const QString &text) override;
    bool confirmNoByDefault(const QString &title, const QString &text) override;
    ClaimAnswer askClaim(const QString &title, const QString &text, const CardCheck &check) override;

private:
    QWidget *m_parent;
    ThemeRenderer m_theme;
};

// The application title, caption of every plain notice.
inline const char *const ApplicationTitle = "Zovev Quelva v1.0";

} // namespace zq
