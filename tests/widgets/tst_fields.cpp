/*
 * Drives the input fields in a real window with simulated keys, clicks and focus changes, then
 * compares the stored value, the visible text, the focus and the notices shown. Form builds the
 * window and swaps in a recording Dialogs and a fixed date; ValueOf and SetValueOf let one table
 * of rows cover fields with different value types. A test that depends on focus waits for the
 * window to become active, sets a value, enters the field, types, and leaves it by moving the
 * focus to the plain field at the end. The locale is global state: init puts it back before each
 * run, and a row that needs another one sets it before the fields are built.
 */
#include "common/dialogs.h"
#include "widgets/fields.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QPushButton>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace zq;

namespace {

// Stands in for the real dialogs so that no message box opens and waits for a person. A question
// is answered with no, and notices are kept in order of arrival.
class RecordingDialogs : public Dialogs
{
public:
    void notice(const QString &text) override { notices << text; }
    bool confirm(const QString &, const QString &) override { return false; }
    // Compared as a whole list in several tests, so a repeated or unexpected notice fails as
    // surely as a missing one.
    QStringList notices;
};

// Fixed, so that a day typed alone has one right answer: "20" in an empty date field gives
// 2024-07-20 whenever the test runs.
const QDate kToday(2024, 7, 15);

// One small window with one field of each kind and a plain field after them
// that takes the focus when a field is left.
struct Form
{
    Form()
    {
        window.resize(400, 300);
        // The fields are children of the window, which deletes them; the pointers kept in Form
        // only borrow them.
        whole = new IntegerEdit(&window);
        amount = new AmountEdit(&window);
        date = new DateEdit(&window);
        text = new TextLine(&window);
        next = new IntegerEdit(&window);
        int top = 10;
        // The casts give the braced list a single element type, which the loop needs to deduce it;
        // the fields have different classes.
        for (Field *field : {static_cast<Field *>(whole), static_cast<Field *>(amount),
                             static_cast<Field *>(date), static_cast<Field *>(text),
                             static_cast<Field *>(next)}) {
            // A step of 40 for a height of 29 leaves 11 pixels between fields. They end at x =
            // 160, which leaves the right part of the window free for the button a later test
            // adds.
            field->setGeometry(10, top, 150, 29);
            field->setDialogs(&dialogs);
            top += 40;
        }
        // Replaces the clock of the date field, which it consults when it has no date of its own:
        // to complete a day typed alone and to choose the day the calendar opens on.
        date->setToday([] { return kToday; });
        // The window opens with the focus on the last field, so the others
        // are entered by the test itself.
        next->setFocus();
        window.show();
        window.activateWindow();
    }

    // Focus changes take effect only in an active window, so tests check this before they enter a
    // field. It returns false when the wait times out.
    bool ready() { return QTest::qWaitForWindowActive(&window); }

    // A kind that is not recognised falls through to the text line, so a misspelt kind in a row
    // tests the wrong field without an error here.
    Field *field(const QString &kind) const
    {
        if (kind == QLatin1String("whole"))
            return whole;
        if (kind == QLatin1String("amount"))
            return amount;
        if (kind == QLatin1String("date"))
            return date;
        return text;
    }

    // Enters the field, types over its whole text and leaves it.
    void type(Field *field, const QString &keys)
    {
        field->setFocus(Qt::TabFocusReason);
        // Entering with the Tab reason has selected the text, so one Backspace empties the field.
        // Typing alone would replace a selection too, but when keys is empty nothing is typed and
        // the old text would stay.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, keys);
        // Moving the focus away is what makes the field read its text. If it refuses the text, it
        // takes the focus back, so after this call the focus may be on either field.
        next->setFocus(Qt::TabFocusReason);
    }

    QWidget window;
    RecordingDialogs dialogs;
    IntegerEdit *whole;
    AmountEdit *amount;
    DateEdit *date;
    TextLine *text;
    IntegerEdit *next;
};

// Values are compared as text: whole numbers plainly, amounts with two
// decimals in the C form, dates as ISO text or "none".
QString ValueOf(Field *field)
{
    // Reads the stored value, not the text, because the two differ after a refusal: the field can
    // show "1-2" while its value is still 5. Only a text line, which has no separate value, falls
    // through to its text.
    if (auto *whole = qobject_cast<IntegerEdit *>(field))
        return QString::number(whole->value());
    // QString::number ignores the default locale, so the expected values in the rows read
    // "1234.50" even where the field shows "1.234,50". Two decimals would hide a smaller
    // remainder; amountsAreKeptToTheCent compares the numbers themselves for that.
    if (auto *amount = qobject_cast<AmountEdit *>(field))
        return QString::number(amount->value(), 'f', 2);
    if (auto *date = qobject_cast<DateEdit *>(field))
        return date->date().isNull() ? QStringLiteral("none") : date->date().toString(Qt::ISODate);
    return field->text();
}

// The value is given in the C form in any locale, so an amount is written with a point. An empty
// string makes an invalid QDate and so clears a date field. A text line matches no branch and is
// left as it is; its tests call setText.
void SetValueOf(Field *field, const QString &value)
{
    if (auto *whole = qobject_cast<IntegerEdit *>(field))
        whole->setValue(value.toInt());
    else if (auto *amount = qobject_cast<AmountEdit *>(field))
        amount->setValue(value.toDouble());
    else if (auto *date = qobject_cast<DateEdit *>(field))
        date->setDate(QDate::fromString(value, Qt::ISODate));
}

// Date and text fields have no such setting and are left alone, so the negatives column means
// nothing in their rows.
void SetAllowNegative(Field *field, bool allow)
{
    if (auto *whole = qobject_cast<IntegerEdit *>(field))
        whole->setAllowNegative(allow);
    else if (auto *amount = qobject_cast<AmountEdit *>(field))
        amount->setAllowNegative(allow);
}

} // namespace

// QtTest runs the private slots and pairs a test with the slot of the same name ending in _data,
// which fills its table; the test body then runs once for each row.
class TestFields : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and again before every data row, so a row that switched to
    // German or Japanese cannot affect the next one. Tests rely on this when they expect day-first
    // dates and a decimal point without setting a locale.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    void typedTextIsTakenOnLeaving_data();
    void typedTextIsTakenOnLeaving();
    void refusedTextKeepsTheFocus();
    void exitHandlerRunsBeforeTheTextIsTaken_data();
    void exitHandlerRunsBeforeTheTextIsTaken();
    void keystrokeFilter_data();
    void keystrokeFilter();
    void refusedAsItIsPutIn_data();
    void refusedAsItIsPutIn();
    void refusedFieldHoldsTheClick();
    void readOnlyFieldKeepsItsValue_data();
    void readOnlyFieldKeepsItsValue();
    void displayAndEditForms_data();
    void displayAndEditForms();
    void amountsAreKeptToTheCent_data();
    void amountsAreKeptToTheCent();
    void setValueShowsTheFormOfTheFocus();
    void currentValueReadsTheText_data();
    void currentValueReadsTheText();
    void enteringSelectsAndClickingSignals();
    void clickingIntoAFieldSelectsItsText_data();
    void clickingIntoAFieldSelectsItsText();
    void calendarButtonSitsInsideTheRightEdge_data();
    void calendarButtonSitsInsideTheRightEdge();
    void calendarOpensOnTheFieldsDate_data();
    void calendarOpensOnTheFieldsDate();
    void labelIsPlacedFromTheField_data();
    void labelIsPlacedFromTheField();
    void labelFollowsTheFieldsState();
    void orderLineShowsItsNewestEntries_data();
    void orderLineShowsItsNewestEntries();
    void orderLineIsALineEditWithTheFocus();
};

void TestFields::typedTextIsTakenOnLeaving_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");  // after leaving
    QTest::addColumn<QString>("shown");  // after leaving
    QTest::addColumn<QString>("notice"); // empty: none

    const QString gb = QStringLiteral("en_GB");
    QTest::newRow("whole number") << gb << "whole" << "5" << "42" << "42" << "42" << "";
    QTest::newRow("negative whole number") << gb << "whole" << "5" << "-7" << "-7" << "-7" << "";
    // The minus gets past the keystroke filter, which does not look at its position, and the text
    // fails only when it is read on leaving. The value stays 5 and the bad text stays visible to
    // be corrected.
    QTest::newRow("minus inside") << gb << "whole" << "5" << "1-2" << "5" << "1-2"
                                  << "1-2 is not a valid number";
    // An empty number is refused, not read as zero. The notice starts with a space because the
    // text quoted before it is empty.
    QTest::newRow("empty whole number") << gb << "whole" << "5" << "" << "5" << ""
                                        << " is not a valid number";

    QTest::newRow("amount") << gb << "amount" << "1" << "12.5" << "12.50" << "12.50" << "";
    QTest::newRow("amount grouped when shown") << gb << "amount" << "1" << "1234.5" << "1234.50"
                                               << "1,234.50" << "";
    // 0.125 and 0.375 are exact in binary, so they are true ties: 0.125 lies midway between 0.12
    // and 0.13 and goes to the even 0.12, and 0.375 lies between 0.37 and 0.38 and goes to 0.38.
    QTest::newRow("exact half goes down to even") << gb << "amount" << "1" << "0.125" << "0.12"
                                                  << "0.12" << "";
    QTest::newRow("exact half goes up to even") << gb << "amount" << "1" << "0.375" << "0.38"
                                                << "0.38" << "";
    QTest::newRow("amount with minus inside") << gb << "amount" << "1" << "1-2" << "1.00" << "1-2"
                                              << "1-2 is not a valid number";
    QTest::newRow("amount in a comma locale") << "de_DE" << "amount" << "1" << "1234,5" << "1234.50"
                                              << "1.234,50" << "";

    QTest::newRow("full date") << gb << "date" << "" << "5/3/2024" << "2024-03-05" << "5/3/2024"
                               << "";
    // Month and year come from the date already in the field, so "20" over 10 February 2023 gives
    // 20 February 2023. Only a field without a date takes them from today, as the next row shows.
    QTest::newRow("day alone from the field's date") << gb << "date" << "2023-02-10" << "20"
                                                     << "2023-02-20" << "20/2/2023" << "";
    QTest::newRow("day alone from today") << gb << "date" << "" << "20" << "2024-07-20"
                                          << "20/7/2024" << "";
    // Unlike a number, a date may be left empty: this clears the earlier date and raises no
    // notice.
    QTest::newRow("empty text is no date") << gb << "date" << "2023-02-10" << "" << "none" << ""
                                           << "";
    // The locale decides how typed text is read, so "3/5" is 5 March here, with the year taken
    // from today. The display form does not follow it and still puts the day first.
    QTest::newRow("month first where the system puts it first")
        << "en_US" << "date" << "" << "3/5" << "2024-03-05" << "5/3/2024" << "";
    QTest::newRow("no such day") << gb << "date" << "" << "31/2/2024" << "none" << "31/2/2024"
                                 << "31/2/2024 is not a valid date";
}

void TestFields::typedTextIsTakenOnLeaving()
{
    QFETCH(QString, locale);
    QFETCH(QString, kind);
    QFETCH(QString, initial);
    QFETCH(QString, typed);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(QString, notice);

    // Set before the form is built, so that the fields are created under the locale of the row.
    QLocale::setDefault(QLocale(locale));
    Form form;
    QVERIFY(form.ready());
    Field *field = form.field(kind);
    SetValueOf(field, initial);

    form.type(field, typed);

    QCOMPARE(ValueOf(field), value);
    QCOMPARE(field->text(), shown);
    // The notice column decides the focus as well: accepted text lets the focus go on to the next
    // field, refused text brings it back to the field just left.
    if (notice.isEmpty()) {
        QCOMPARE(form.dialogs.notices, QStringList());
        QCOMPARE(QApplication::focusWidget(), form.next);
    } else {
        QCOMPARE(form.dialogs.notices, QStringList(notice));
        QCOMPARE(QApplication::focusWidget(), field);
    }
}

void TestFields::refusedTextKeepsTheFocus()
{
    Form form;
    QVERIFY(form.ready());
    // The amount field was created right after the whole number and would be the next stop of the
    // Tab key; this makes the plain field the next one.
    QWidget::setTabOrder(form.whole, form.next);
    form.whole->setValue(5);
    form.whole->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.whole, "1-2");
    // The spies are attached after the plain field has already lost its opening focus, so their
    // counts start from zero and show only what the Tab key causes.
    QSignalSpy nextEntered(form.next, &Field::entered);
    QSignalSpy nextExited(form.next, &Field::exited);
    QTest::keyClick(form.whole, Qt::Key_Tab);

    // The field that was about to get the focus never had it.
    QCOMPARE(form.dialogs.notices, QStringList("1-2 is not a valid number"));
    QCOMPARE(QApplication::focusWidget(), form.whole);
    QCOMPARE(form.whole->value(), 5);
    // The refused text is selected when the focus comes back, so the correction typed below
    // replaces it without a Backspace.
    QCOMPARE(form.whole->selectedText(), QStringLiteral("1-2"));
    QCOMPARE(nextEntered.count(), 0);
    QCOMPARE(nextExited.count(), 0);

    // Corrected, it is taken and the focus moves on.
    QTest::keyClicks(form.whole, "12");
    QTest::keyClick(form.whole, Qt::Key_Tab);
    // Still the one notice from the first attempt: the corrected text raises none.
    QCOMPARE(form.dialogs.notices.size(), 1);
    QCOMPARE(form.whole->value(), 12);
    QCOMPARE(QApplication::focusWidget(), form.next);
    QCOMPARE(nextEntered.count(), 1);
}

void TestFields::exitHandlerRunsBeforeTheTextIsTaken_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("before"); // the value inside the handler
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("current"); // the whole number's current value inside the handler

    QTest::newRow("whole number") << "whole" << "5" << "12" << "5" << "12" << 12;
    // "1-" is no number, so the current value falls back to the stored 5, and leaving keeps 5 as
    // well.
    QTest::newRow("refused whole number") << "whole" << "5" << "1-" << "5" << "5" << 5;
    // The last column is compared only for the whole number; the 0 in the other rows is a filler.
    QTest::newRow("amount") << "amount" << "1" << "2.5" << "1.00" << "2.50" << 0;
    QTest::newRow("date") << "date" << "2023-02-10" << "20" << "2023-02-10" << "2023-02-20" << 0;
}

// Fixes the order of leaving: the exited signal comes first, the text is read afterwards. A
// handler therefore sees the old value beside the new text, such as value 5 with "12" typed, and
// has to ask currentValue to get 12 at that moment.
void TestFields::exitHandlerRunsBeforeTheTextIsTaken()
{
    QFETCH(QString, kind);
    QFETCH(QString, initial);
    QFETCH(QString, typed);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, current);

    Form form;
    QVERIFY(form.ready());
    Field *field = form.field(kind);
    SetValueOf(field, initial);
    QStringList seen;
    int currentSeen = 0;
    connect(field, &Field::exited, field, [&] {
        seen << ValueOf(field) << field->text();
        if (auto *whole = qobject_cast<IntegerEdit *>(field))
            currentSeen = whole->currentValue();
    });

    form.type(field, typed);

    // Each run of the handler adds two strings, so this also proves that it ran exactly once.
    QCOMPARE(seen, QStringList({before, typed}));
    if (kind == QLatin1String("whole"))
        QCOMPARE(currentSeen, current);
    QCOMPARE(ValueOf(field), after);
}

void TestFields::keystrokeFilter_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("negatives");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");

    const QString gb = QStringLiteral("en_GB");
    // The filter drops single characters and lets the rest through, so "12ab3" ends as "123" and
    // typing goes on after a refused key.
    QTest::newRow("letters in a whole number") << gb << "whole" << true << "12ab3" << "123";
    QTest::newRow("minus allowed") << gb << "whole" << true << "-5" << "-5";
    QTest::newRow("minus refused") << gb << "whole" << false << "-5" << "5";
    QTest::newRow("no separators or plus in a whole number") << gb << "whole" << true << "1.5,+"
                                                             << "15";
    // The "e" is dropped like any other letter, so an amount cannot be typed with an exponent.
    QTest::newRow("letters in an amount") << gb << "amount" << true << "1x2e3" << "123";
    // Either separator key gives the decimal separator of the locale: the comma becomes a point
    // here, and in the German row below the point becomes a comma. Once the text holds one,
    // another is dropped, so "1.2.3" ends as "1.23".
    QTest::newRow("comma becomes the point") << gb << "amount" << true << "1,5" << "1.5";
    QTest::newRow("second separator refused") << gb << "amount" << true << "1.2.3" << "1.23";
    // Signs are judged by character, not by place, so "+-1" stays in the text. With negatives
    // switched off only the minus is dropped.
    QTest::newRow("signs") << gb << "amount" << true << "+-1" << "+-1";
    QTest::newRow("amount minus refused") << gb << "amount" << false << "+-1" << "+1";
    QTest::newRow("point becomes the comma") << "de_DE" << "amount" << true << "1234.5"
                                             << "1234,5";
    QTest::newRow("second comma refused") << "de_DE" << "amount" << true << "1,2.3" << "1,23";
    // Digits, slash, hyphen and point get through, so the separators of different date styles can
    // be typed; whether they form a date is settled on leaving.
    QTest::newRow("date characters") << gb << "date" << true << "a5/3-2024.x" << "5/3-2024.";
    QTest::newRow("text line takes anything") << gb << "text" << true << "(1) x" << "(1) x";
}

void TestFields::keystrokeFilter()
{
    QFETCH(QString, locale);
    QFETCH(QString, kind);
    QFETCH(bool, negatives);
    QFETCH(QString, keys);
    QFETCH(QString, text);

    QLocale::setDefault(QLocale(locale));
    Form form;
    QVERIFY(form.ready());
    Field *field = form.field(kind);
    SetAllowNegative(field, negatives);

    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, keys);
    // Checked while the field still has the focus, because leaving would read the text and could
    // replace it with the display form.
    QCOMPARE(field->text(), text);
}

// One rule for typed and pasted text: what can never be a value of the field
// is refused at once with the reason, the text stays as it was, and leaving
// the field keeps its last value.
void TestFields::refusedAsItIsPutIn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("negatives");
    QTest::addColumn<double>("maximum"); // 0: the kind's own limit
    QTest::addColumn<bool>("pasted");    // else typed key by key
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");   // in the field afterwards
    QTest::addColumn<QString>("value");  // after leaving
    QTest::addColumn<QString>("notice"); // empty: none

    const QString negative = QStringLiteral("\"-100\": este campo no admite números negativos.");
    // A paste is taken or refused as a whole: "-100" is not trimmed to 100, and the selected "5"
    // it would have replaced stays.
    QTest::newRow("negative cards pasted") << "whole" << false << 0.0 << true << "-100" << "5" << "5" << negative;
    // Typed key by key, only the minus is refused and quoted, and the digits that follow are
    // accepted, so the field ends at 100 where the paste left it at 5.
    QTest::newRow("negative cards typed") << "whole" << false << 0.0 << false << "-100" << "100" << "100"
                                          << "\"-\": este campo no admite números negativos.";
    // The limit is checked against the text as it would be after the key: 198 is within 999, but
    // the 4 would make 1984, so that key is refused and 198 stays.
    QTest::newRow("percentage of four digits typed") << "whole" << false << 999.0 << false << "1984" << "198" << "198"
                                                     << "\"1984\": el máximo de este campo es 999.";
    // The last digit would pass 2147483647, the largest 32-bit int, by one. The nine digits before
    // it stay.
    QTest::newRow("beyond 32 bits typed") << "whole" << true << 0.0 << false << "2147483648" << "214748364"
                                          << "214748364" << "\"2147483648\": el máximo de este campo es 2147483647.";
    QTest::newRow("letters pasted") << "whole" << true << 0.0 << true << "12abc" << "5" << "5"
                                    << "\"12abc\" no es un número.";
    // Spaces around a pasted number are kept in the text and ignored when it is read: the text is
    // " 42 " and the value 42.
    QTest::newRow("number pasted") << "whole" << false << 999.0 << true << " 42 " << " 42 " << "42" << "";
    QTest::newRow("negative price pasted") << "amount" << false << 99999.99 << true << "-2.50" << "1" << "1.00"
                                           << "\"-2.50\": este campo no admite números negativos.";
    // The limit is quoted in the grouped form of the locale. 10000 is below 99999.99 and stays;
    // the sixth digit would make 100000.
    QTest::newRow("price above the limit typed") << "amount" << false << 99999.99 << false << "100000" << "10000"
                                                 << "10000.00" << "\"100000\": el máximo de este campo es 99,999.99.";
    // Pasted group separators are accepted and read as such, whereas a typed comma would turn into
    // the decimal point.
    QTest::newRow("grouped amount pasted") << "amount" << false << 99999.99 << true << "1,234.50" << "1,234.50"
                                           << "1234.50" << "";
}

void TestFields::refusedAsItIsPutIn()
{
    QFETCH(QString, kind);
    QFETCH(bool, negatives);
    QFETCH(double, maximum);
    QFETCH(bool, pasted);
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(QString, notice);

    Form form;
    QVERIFY(form.ready());
    Field *field = form.field(kind);
    // The edit form of the amount 1 is "1" without decimals, which is why the refused paste
    // expects "1" as text but "1.00" as value.
    SetValueOf(field, kind == QLatin1String("whole") ? QStringLiteral("5") : QStringLiteral("1"));
    SetAllowNegative(field, negatives);
    // A maximum of 0 leaves the limit of the field untouched. The column is a double to serve both
    // kinds, so the whole number needs the cast to int.
    if (maximum > 0) {
        if (auto *whole = qobject_cast<IntegerEdit *>(field))
            whole->setMaximum(int(maximum));
        else if (auto *amount = qobject_cast<AmountEdit *>(field))
            amount->setMaximum(maximum);
    }

    field->setFocus(Qt::TabFocusReason); // selects the whole text
    if (pasted) {
        // Goes through the clipboard and Ctrl+V, the way a user pastes, and not through setText,
        // which would be a change made by the program.
        QApplication::clipboard()->setText(input);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, input);
    }
    QCOMPARE(field->text(), text);
    QCOMPARE(form.dialogs.notices, notice.isEmpty() ? QStringList() : QStringList(notice));
    // The current value already equals what leaving will store, since what was refused did not get
    // into the text.
    if (auto *whole = qobject_cast<IntegerEdit *>(field))
        QCOMPARE(QString::number(whole->currentValue()), value);

    form.next->setFocus(Qt::TabFocusReason);
    QCOMPARE(ValueOf(field), value);
    QCOMPARE(QApplication::focusWidget(), form.next);
    // Counted again after leaving: the text that remained is valid, so the one notice given at
    // input is not followed by a second.
    QCOMPARE(form.dialogs.notices.size(), notice.isEmpty() ? 0 : 1);
}

// A click on a button while a field holds text it refuses: the notice, the
// focus back in the field, and the button does nothing.
void TestFields::refusedFieldHoldsTheClick()
{
    Form form;
    QVERIFY(form.ready());
    auto *button = new QPushButton(QStringLiteral("Jugar!"), &form.window);
    button->setGeometry(200, 10, 100, 30);
    // A child added to a window that is already visible stays hidden until it is shown itself.
    button->show();
    QSignalSpy clicked(button, &QPushButton::clicked);
    form.whole->setValue(5);
    form.whole->setFocus(Qt::TabFocusReason);
    // Leaves the field empty, which a whole number refuses when it loses the focus.
    QTest::keyClick(form.whole, Qt::Key_Backspace);

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(form.dialogs.notices, QStringList(" is not a valid number"));
    QCOMPARE(QApplication::focusWidget(), form.whole);
    QCOMPARE(clicked.count(), 0);
    // A button left drawn as pressed would be as wrong as one that fired, so the press must leave
    // no trace either.
    QVERIFY(!button->isDown());

    // Corrected, the next click is the button's.
    QTest::keyClicks(form.whole, "7");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // The same click that reaches the button also makes the field take its text, so a click
    // handler can rely on the new value.
    QCOMPARE(form.whole->value(), 7);
    QCOMPARE(form.dialogs.notices.size(), 1);
}

void TestFields::readOnlyFieldKeepsItsValue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("shown");

    QTest::newRow("whole number") << "whole" << "7" << "7" << "7";
    QTest::newRow("amount") << "amount" << "1234.5" << "1234.50" << "1,234.50";
    QTest::newRow("date") << "date" << "2024-03-05" << "2024-03-05" << "5/3/2024";
}

void TestFields::readOnlyFieldKeepsItsValue()
{
    QFETCH(QString, kind);
    QFETCH(QString, initial);
    QFETCH(QString, kept);
    QFETCH(QString, shown);

    Form form;
    QVERIFY(form.ready());
    Field *field = form.field(kind);
    // Read-only bars the user, not the program: the value set on the next line must still be
    // stored and shown.
    field->setReadOnly(true);
    SetValueOf(field, initial);
    QSignalSpy exited(field, &Field::exited);

    field->setFocus(Qt::TabFocusReason);
    QCOMPARE(field->text(), shown); // no edit form for a field that cannot be edited
    // Backspace, Delete and digits are tried separately because each could change the text in its
    // own way.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, "12");
    QCOMPARE(field->text(), shown);
    form.next->setFocus(Qt::TabFocusReason);

    // Its exit handler still runs; the value stays.
    QCOMPARE(exited.count(), 1);
    QCOMPARE(ValueOf(field), kept);
    QCOMPARE(field->text(), shown);
    QCOMPARE(form.dialogs.notices, QStringList());
}

void TestFields::displayAndEditForms_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("format"); // date display format; empty: the default
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("edit");

    const QString gb = QStringLiteral("en_GB");
    QTest::newRow("whole number") << gb << "whole" << "-42" << "" << "-42" << "-42";
    // The edit form drops the grouping and the padding zeros, leaving "1234567.5" as a person
    // would type it.
    QTest::newRow("amount") << gb << "amount" << "1234567.5" << "" << "1,234,567.50" << "1234567.5";
    QTest::newRow("zero amount") << gb << "amount" << "0" << "" << "0.00" << "0";
    QTest::newRow("amount in a comma locale") << "de_DE" << "amount" << "1234.5" << ""
                                              << "1.234,50" << "1234,5";
    // The display form is day first without leading zeros; the edit form is the short date of the
    // locale, here with two digits for day and month.
    QTest::newRow("date") << gb << "date" << "2024-03-05" << "" << "5/3/2024" << "05/03/2024";
    QTest::newRow("date in the report's format") << gb << "date" << "2024-03-05" << "dd/MM/yyyy"
                                                 << "05/03/2024" << "05/03/2024";
    // Only the edit form changes with the locale: the same 5 March shows as "5/3/2024" at rest and
    // "3/5/2024" while it is edited.
    QTest::newRow("date, month first") << "en_US" << "date" << "2024-03-05" << "" << "5/3/2024"
                                       << "3/5/2024";
    QTest::newRow("date, dotted") << "de_DE" << "date" << "2024-03-05" << "" << "5/3/2024"
                                  << "05.03.2024";
    QTest::newRow("date, year first") << "ja_JP" << "date" << "2024-03-05" << "" << "5/3/2024"
                                      << "2024/03/05";
    // The edit form carries no spaces and no closing point, and so holds only characters that the
    // date field lets the user type.
    QTest::newRow("date, spaced year first") << "ko_KR" << "date" << "2024-03-05" << ""
                                             << "5/3/2024" << "2024.3.5";
    // A month name could not be typed, because the date field drops letters, so the edit form here
    // is a numeric one, day first.
    QTest::newRow("date, system short form with a month name") << "C" << "date" << "2024-03-05"
                                                               << "" << "5/3/2024" << "05/03/2024";
    QTest::newRow("no date") << gb << "date" << "" << "" << "" << "";
}

void TestFields::displayAndEditForms()
{
    QFETCH(QString, locale);
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QString, format);
    QFETCH(QString, display);
    QFETCH(QString, edit);

    QLocale::setDefault(QLocale(locale));
    Form form;
    QVERIFY(form.ready());
    Field *field = form.field(kind);
    if (!format.isEmpty())
        form.date->setDisplayFormat(format);
    SetValueOf(field, value);
    // Kept to prove the round trip: entering and leaving without typing must read the edit form
    // back to this same value.
    const QString before = ValueOf(field);
    QCOMPARE(field->text(), display);

    field->setFocus(Qt::TabFocusReason);
    QCOMPARE(field->text(), edit);
    QCOMPARE(field->selectedText(), edit);

    // The edit form reads back as the same value.
    form.next->setFocus(Qt::TabFocusReason);
    QCOMPARE(form.dialogs.notices, QStringList());
    QCOMPARE(ValueOf(field), before);
    QCOMPARE(field->text(), display);
}

void TestFields::amountsAreKeptToTheCent_data()
{
    QTest::addColumn<double>("put");
    QTest::addColumn<double>("kept");
    QTest::addColumn<QString>("shown");

    QTest::newRow("half down to even") << 0.125 << 0.12 << "0.12";
    QTest::newRow("half up to even") << 0.375 << 0.38 << "0.38";
    QTest::newRow("product just above a half") << 0.75 * 2.70 << 2.03 << "2.03";
    // 2.025 has no exact binary form and this is a double just above it, so it is no tie and goes
    // up to 2.03; a tie would go to the even 2.02.
    QTest::newRow("just above a half") << 2.0250000000000004 << 2.03 << "2.03";
    QTest::newRow("grouped") << 1234.5 << 1234.5 << "1,234.50";
    // Rounded to zero, it must also lose its sign. Negative zero compares equal to 0.0, so it is
    // the shown text that would give away a stray minus.
    QTest::newRow("tiny negative is zero") << -0.001 << 0.0 << "0.00";
    QTest::newRow("negative") << -2.5 << -2.5 << "-2.50";
}

void TestFields::amountsAreKeptToTheCent()
{
    QFETCH(double, put);
    QFETCH(double, kept);
    QFETCH(QString, shown);

    // A field that stands alone and is never shown has no focus, so its text is in the display
    // form.
    AmountEdit field;
    field.setValue(put);
    QCOMPARE(field.value(), kept);
    QCOMPARE(field.text(), shown);
}

void TestFields::setValueShowsTheFormOfTheFocus()
{
    Form form;
    QVERIFY(form.ready());
    form.amount->setValue(1234.5);
    QCOMPARE(form.amount->text(), QStringLiteral("1,234.50"));

    form.amount->setFocus(Qt::TabFocusReason);
    // The value is set while the field is being edited: it is rounded to 9876.54 and appears
    // without grouping, since the display form would put a comma into text the user is working on.
    form.amount->setValue(9876.543);
    QCOMPARE(form.amount->text(), QStringLiteral("9876.54"));

    form.date->setFocus(Qt::TabFocusReason);
    form.date->setDate(QDate(2024, 3, 5));
    QCOMPARE(form.date->text(), QStringLiteral("05/03/2024"));
    // Moving on to the date field has put the amount back into its display form, with the grouping
    // comma.
    QCOMPARE(form.amount->text(), QStringLiteral("9,876.54"));
}

void TestFields::currentValueReadsTheText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("current");

    QTest::newRow("valid number") << "37" << 37;
    QTest::newRow("negative number") << "-3" << -3;
    QTest::newRow("not a number") << "3-" << 5;
    QTest::newRow("empty") << "" << 5;
    // The digit that would go beyond 32 bits is refused as it is typed.
    QTest::newRow("beyond 32 bits") << "99999999999" << 999999999;
}

// Nothing leaves the field here, so the stored 5 must survive whatever is typed, while
// currentValue reads the text and falls back to 5 when it is no number. In the long row the first
// nine nines fit; a tenth would make 9999999999, above the 32-bit limit, so it and the eleventh
// are refused.
void TestFields::currentValueReadsTheText()
{
    QFETCH(QString, typed);
    QFETCH(int, current);

    Form form;
    QVERIFY(form.ready());
    form.whole->setValue(5);
    form.whole->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.whole, Qt::Key_Backspace);
    QTest::keyClicks(form.whole, typed);
    QCOMPARE(form.whole->currentValue(), current);
    QCOMPARE(form.whole->value(), 5);
}

void TestFields::enteringSelectsAndClickingSignals()
{
    Form form;
    QVERIFY(form.ready());
    form.whole->setValue(20);
    QString selectedOnEntering;
    // The selection is read inside the handler to prove that the text is selected before entered
    // is sent; checking after the click would not show the order.
    connect(form.whole, &Field::entered, form.whole,
            [&] { selectedOnEntering = form.whole->selectedText(); });
    QSignalSpy entered(form.whole, &Field::entered);
    QSignalSpy clicked(form.whole, &Field::clicked);

    QTest::mouseClick(form.whole, Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(entered.count(), 1);
    QCOMPARE(selectedOnEntering, QStringLiteral("20"));
    QCOMPARE(clicked.count(), 1);

    // A click on a field that already has the focus is a click, no entering.
    QTest::mouseClick(form.whole, Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(entered.count(), 1);
    QCOMPARE(clicked.count(), 2);

    // Read-only fields signal too.
    form.next->setReadOnly(true);
    // The field had the focus when the window opened and has lost it since, so this click enters
    // it anew.
    QSignalSpy nextEntered(form.next, &Field::entered);
    QSignalSpy nextClicked(form.next, &Field::clicked);
    QTest::mouseClick(form.next, Qt::LeftButton, {}, QPoint(20, 10));
    QCOMPARE(nextEntered.count(), 1);
    QCOMPARE(nextClicked.count(), 1);
}

// A click into a field selects its whole text, as entering it with Tab does:
// what is typed replaces the value instead of landing beside the caret.
void TestFields::clickingIntoAFieldSelectsItsText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::newRow("whole") << "whole" << "20" << "3" << "3";
    QTest::newRow("amount") << "amount" << "2.50" << "3" << "3.00";
    // One digit is a day alone, completed from July 2024 in the field. Had the old text not been
    // replaced, the 3 would have landed among its digits.
    QTest::newRow("date") << "date" << "2024-07-28" << "3" << "2024-07-03";
    QTest::newRow("text") << "text" << "linea" << "x" << "x";
}

void TestFields::clickingIntoAFieldSelectsItsText()
{
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    Form form;
    QVERIFY(form.ready());
    Field *field = form.field(kind);
    // SetValueOf does nothing for a text line, so its text is set directly.
    if (kind == QLatin1String("text"))
        field->setText(value);
    else
        SetValueOf(field, value);

    // Between the first two characters, where the caret would otherwise land.
    QPoint between(0, field->height() / 2);
    // Moves right pixel by pixel until the caret position is past the first character. The width
    // bounds the search, so it also ends when no such place exists.
    while (field->cursorPositionAt(between) < 1 && between.x() < field->width())
        between.rx()++;
    QTest::mouseClick(field, Qt::LeftButton, {}, between);
    QCOMPARE(field->selectedText(), field->text());

    // A click into a field already entered only moves the caret.
    QTest::mouseClick(field, Qt::LeftButton, {}, between);
    QVERIFY(!field->hasSelectedText());

    // Leaving and clicking in again brings the selection back, so the typed key replaces
    // everything: "20" becomes "3", where a caret between the digits would give "230".
    form.next->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(field, Qt::LeftButton, {}, between);
    QTest::keyClicks(field, typed);
    form.next->setFocus(Qt::TabFocusReason);
    QCOMPARE(ValueOf(field), result);
    QVERIFY(form.dialogs.notices.isEmpty());
}

void TestFields::calendarButtonSitsInsideTheRightEdge_data()
{
    QTest::addColumn<int>("width"); // 0: the default
    QTest::addColumn<int>("expected");

    QTest::newRow("main window") << 0 << 33;
    QTest::newRow("cash report") << 34 << 34;
}

void TestFields::calendarButtonSitsInsideTheRightEdge()
{
    QFETCH(int, width);
    QFETCH(int, expected);

    QWidget window;
    auto *field = new DateEdit(&window);
    // Set before the field gets its geometry; a width of 0 in the row leaves the default of 33.
    if (width)
        field->setButtonWidth(width);
    field->setGeometry(16, 32, 128, 38);
    window.show();

    const QRect button = field->calendarButton()->geometry();
    QCOMPARE(button.width(), expected);
    // QRect::right is the last pixel inside the rectangle, so being less than the width means the
    // button does not stick out.
    QVERIFY(button.right() < field->width());
    // Allows up to 3 pixels for a frame: in a field 128 wide, a button 33 wide must start at 92 or
    // later.
    QVERIFY(button.left() >= field->width() - expected - 3);
    QVERIFY(button.top() >= 0 && button.bottom() < field->height());
    // The margin equals the width of the button, which keeps the text from running underneath it.
    QCOMPARE(field->textMargins().right(), expected);
    // The button must not take the focus itself, or pressing it would count as leaving a field.
    QCOMPARE(field->calendarButton()->focusPolicy(), Qt::NoFocus);
}

void TestFields::calendarOpensOnTheFieldsDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<QDate>("shownFirst");

    QTest::newRow("no date, Alt+Down") << QDate() << false << kToday;
    QTest::newRow("a date, Alt+Down") << QDate(2023, 2, 10) << false << QDate(2023, 2, 10);
    QTest::newRow("no date, button") << QDate() << true << kToday;
}

void TestFields::calendarOpensOnTheFieldsDate()
{
    QFETCH(QDate, date);
    QFETCH(bool, byButton);
    QFETCH(QDate, shownFirst);

    Form form;
    QVERIFY(form.ready());
    form.date->setDate(date);
    QSignalSpy exited(form.date, &Field::exited);
    // With the button the focus starts on another field, which proves that the calendar opens
    // without the date field being entered first.
    if (byButton) {
        form.next->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(form.date->calendarButton(), Qt::LeftButton);
    } else {
        form.date->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.date, Qt::Key_Down, Qt::AltModifier);
    }

    // A guarded pointer, because closing the popup may delete the calendar. The check after the
    // choice accepts either outcome, deleted or merely hidden.
    QPointer<QCalendarWidget> calendar = form.date->calendar();
    QVERIFY(calendar);
    QVERIFY(calendar->isVisible());
    QCOMPARE(calendar->selectedDate(), shownFirst);

    // The popup taking the focus is no leaving of the field.
    QCOMPARE(exited.count(), 0);

    // Sends the signal of a chosen day directly, so the test does not depend on where the calendar
    // draws it. The day after the one shown first differs from the old date, so a choice that was
    // ignored would be noticed.
    emit calendar->clicked(shownFirst.addDays(1));
    QCOMPARE(form.date->date(), shownFirst.addDays(1));
    QVERIFY(!calendar || !calendar->isVisible());
    QCOMPARE(form.dialogs.notices, QStringList());
}

void TestFields::labelIsPlacedFromTheField_data()
{
    // The place is stored as an int because a test column needs a type known to the Qt meta-type
    // system; the test casts it back.
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("gap");
    QTest::addColumn<QRect>("field");
    QTest::addColumn<QSize>("label");
    QTest::addColumn<QPoint>("at");

    // Above: the left edges line up and the label ends one gap over the field, so y is 398 - 1 -
    // 17 = 380. In the next row it is 32 - 2 - 17 = 13.
    QTest::newRow("above, gap 1") << int(LabelPlace::Above) << 1 << QRect(125, 398, 96, 29)
                                  << QSize(96, 17) << QPoint(125, 380);
    QTest::newRow("above, gap 2") << int(LabelPlace::Above) << 2 << QRect(16, 32, 128, 38)
                                  << QSize(128, 17) << QPoint(16, 13);
    // Left: x is 376 - 5 - 67 = 304, and the label is centred on the height of the field, 66 + (33
    // - 23) / 2 = 71.
    QTest::newRow("left, gap 5") << int(LabelPlace::Left) << 5 << QRect(376, 66, 128, 33)
                                 << QSize(67, 23) << QPoint(304, 71);
    // Right: x is 264 + 48 + 5 = 317, and y is 280 + (25 - 17) / 2 = 284.
    QTest::newRow("right, gap 5") << int(LabelPlace::Right) << 5 << QRect(264, 280, 48, 25)
                                  << QSize(46, 17) << QPoint(317, 284);
}

void TestFields::labelIsPlacedFromTheField()
{
    QFETCH(int, place);
    QFETCH(int, gap);
    QFETCH(QRect, field);
    QFETCH(QSize, label);
    QFETCH(QPoint, at);

    QWidget window;
    window.resize(600, 500);
    window.show();
    auto *edit = new IntegerEdit(&window);
    auto *caption = new QLabel(QStringLiteral("Caption"), &window);
    caption->resize(label);
    edit->show();
    // Bound before the field has its final geometry, so the label has to follow the later changes
    // and not just be placed once.
    edit->bindLabel(caption, LabelPlace(place), gap);

    // Placed when the field takes its place...
    edit->setGeometry(field);
    QCOMPARE(caption->pos(), at);

    // ...and again wherever it goes.
    edit->move(field.topLeft() + QPoint(10, 20));
    QCOMPARE(caption->pos(), at + QPoint(10, 20));
    edit->move(field.topLeft());

    // A caption that grows keeps its near edge at the gap.
    caption->resize(label + QSize(10, 2));
    // The side that faces the field is checked. QRect gives right and bottom as the last pixel
    // inside, hence the + 1. In the left row the label grows to 77 wide and must still end at 376
    // - 5 = 371, so it has to move left to 294.
    if (LabelPlace(place) == LabelPlace::Left)
        QCOMPARE(caption->geometry().right() + 1, field.left() - gap);
    else if (LabelPlace(place) == LabelPlace::Right)
        QCOMPARE(caption->x(), field.right() + 1 + gap);
    else
        QCOMPARE(caption->geometry().bottom() + 1, field.top() - gap);
}

void TestFields::labelFollowsTheFieldsState()
{
    QWidget window;
    auto *edit = new AmountEdit(&window);
    // Disabled before the label is bound, so binding has to copy the present state and not only
    // react to later changes.
    edit->setEnabled(false);
    auto *caption = new QLabel(QStringLiteral("Valor Cartón"), &window);
    edit->bindLabel(caption, LabelPlace::Above, 1);
    window.show();

    QVERIFY(!caption->isEnabled()); // drawn greyed with its field
    QVERIFY(caption->isVisible());

    edit->setEnabled(true);
    QVERIFY(caption->isEnabled());
    edit->hide();
    QVERIFY(!caption->isVisible());
    // Changed while the field is hidden: the label must take the disabled state now and keep it
    // when the field is shown again, as the checks below confirm.
    edit->setEnabled(false);
    QVERIFY(!caption->isEnabled());
    edit->show();
    QVERIFY(caption->isVisible());
    QVERIFY(!caption->isEnabled());

    // Hiding the whole window and showing it again leaves the pair as it was.
    window.hide();
    window.show();
    QVERIFY(caption->isVisible());

    // A field hidden before its label is bound hides the label at once.
    auto *hidden = new IntegerEdit(&window);
    hidden->hide();
    auto *other = new QLabel(QStringLiteral("% Caja"), &window);
    // Shown explicitly so that only the binding can be the reason why it is hidden afterwards.
    other->show();
    hidden->bindLabel(other, LabelPlace::Right, 5);
    QVERIFY(!other->isVisible());
}

// The order of exit paints only the entries in view: it must look as the
// line edit it is, its caret at the end, whether the text fits or not.
void TestFields::orderLineShowsItsNewestEntries_data()
{
    QTest::addColumn<int>("entries");
    QTest::newRow("empty") << 0;
    QTest::newRow("fits") << 3;
    QTest::newRow("just overflows") << 30;
    QTest::newRow("a whole game") << 90;
}

void TestFields::orderLineShowsItsNewestEntries()
{
    QFETCH(int, entries);
    QString order;
    // 37 and 90 share no factor, so the 90 entries are the numbers 1 to 90 without repeats,
    // starting 38, 75, 22. Padding to two digits makes each entry five characters long.
    for (int i = 1; i <= entries; ++i)
        order += QStringLiteral("(%1) ").arg((i * 37) % 90 + 1, 2, 10, QLatin1Char('0'));
    QWidget window;
    window.resize(560, 60);
    // Declared after the window and therefore destroyed before it, which takes the line off the
    // list of children the window would delete. Both fields get the same place; grab draws each
    // one by itself, so the overlap does no harm.
    OrderLine line(&window);
    TextLine plain(&window);
    QFont face(QStringLiteral("DejaVu Sans"));
    face.setPixelSize(21);
    QPalette colours = line.palette();
    // Pure green on black puts the whole contrast into the green channel, the only one compared
    // below.
    colours.setColor(QPalette::Text, Qt::green);
    colours.setColor(QPalette::Base, Qt::black);
    for (TextLine *field : {static_cast<TextLine *>(&line), &plain}) {
        field->setGeometry(16, 10, 504, 34);
        field->setFont(face);
        field->setPalette(colours);
        field->setReadOnly(true);
        field->setText(order);
        // Puts the caret at the end without selecting, which scrolls a long text to its newest
        // entries; a selection would change the colours.
        field->end(false);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(line.text(), order);
    QCOMPARE(line.cursorPosition(), order.size());

    const QImage drawn = line.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.size(), expected.size());
    // The same glyphs in the same places; a glyph's edge may be shaded a
    // little differently where the line edit's text starts between pixels.
    int differ = 0;
    // Counts the pixels whose green differs by more than 64 of 255, so slightly different shading
    // at an edge passes and a shifted or missing glyph adds up.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differ += qAbs(qGreen(drawn.pixel(x, y)) - qGreen(expected.pixel(x, y))) > 64;
    // One pixel in 200 may differ: 504 x 34 / 200 allows 85 at a device pixel ratio of 1.
    QVERIFY2(differ <= drawn.width() * drawn.height() / 200, qPrintable(QString::number(differ)));

    // Another ball: the newest entry comes into view at the right.
    if (entries > 0) {
        line.setText(order + QStringLiteral("(77) "));
        line.end(false);
        plain.setText(line.text());
        plain.end(false);
        // The new picture must differ from the old one, or the line would still be painting the
        // entries from before the text changed.
        QVERIFY(line.grab().toImage().convertToFormat(QImage::Format_RGB32) != drawn);
    }
}

// However the line paints itself, it must stay a working line edit: it takes the focus while
// read-only, and selecting and copying gives the complete text with its closing space.
void TestFields::orderLineIsALineEditWithTheFocus()
{
    QWidget window;
    OrderLine line(&window);
    QLineEdit other(&window);
    other.move(0, 40);
    line.setReadOnly(true);
    line.setText(QStringLiteral("(10) (25) (89) "));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    line.setFocus();
    QVERIFY(line.hasFocus());
    line.selectAll();
    line.copy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("(10) (25) (89) "));
    // Losing the focus must leave the text as it is; the second line edit exists only to take the
    // focus over.
    other.setFocus();
    QCOMPARE(line.text(), QStringLiteral("(10) (25) (89) "));
}

// Supplies main with the QApplication that widgets, focus and clipboard need. The moc output is
// included after it because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestFields)
#include "tst_fields.moc"
