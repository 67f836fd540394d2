#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace zq {

// Holds back the mouse press that is being delivered while a field keeps the
// focus: the button the operator clicked to leave the field does nothing. It
// goes with that one press, or when the event loop next runs without one.
// Made with new; it deletes itself.
class ClickHold : public QObject
{
public:
    explicit ClickHold(QWidget *target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release();
    QPointer<QWidget> m_target;
};

} // namespace zq
