#pragma once

#include "widgets/field.h"

#include <QDate>
#include <QPointer>
#include <functional>

class QCalendarWidget;
class QToolButton;

namespace zq {

// Date: a date or no date (shown empty), with a calendar button at its right.
class DateEdit : public Field
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);
    QDate date() const { return m_date; } // null: no date
    void setDate(const QDate &date);
    void setDisplayFormat(const QString &format); // "d/M/yyyy", "dd/MM/yyyy"
    void setButtonWidth(int width);
    // Today's date, for completing partial dates; the system's by default.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }
    QToolButton *calendarButton() const { return m_button; }
    // The open calendar popup, or null while it is closed.
    QCalendarWidget *calendar() const;
    // The date a text stands for, completed from the field's date or today;
    // null when the text is not a date (an empty text is no date, see takeText).
    QDate parseDate(const QString &text) const;

public slots:
    void openCalendar();

protected:
    QString displayText() const override;
    QString editText() const override;
    bool takeText(const QString &text) override;
    QString invalidTextNotice(const QString &text) const override;
    bool acceptsKey(QKeyEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QDate m_date;
    QString m_format = QStringLiteral("d/M/yyyy");
    void placeButton();
    QDate today() const;
    QToolButton *m_button = nullptr;
    QPointer<QCalendarWidget> m_calendar;
    int m_buttonWidth = 33;
    std::function<QDate()> m_today;
};

} // namespace zq
