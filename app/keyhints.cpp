#include "app/keyhints.h"

#include <QWidget>

namespace zq {

namespace {

struct KeyHint
{
    const char *control; // the control's object name in the form
    const char *hint;    // what it does, when the form gives it no hint
    const char *key;
};

const KeyHint MainWindowKeys[] = {
    {"b_bola", "Saca la siguiente bola", "Intro"},
    {"bola", "Vuelve a cantar la última bola", "R"},
    {"bg_bola", "Vuelve a cantar la última bola", "R"},
    {"b_lin", "Alguien cantó línea: la pregunta y la comprobación del cartón", "F5"},
    {"b_bin", "Alguien cantó bingo: la pregunta y la comprobación del cartón", "F6"},
};

} // namespace

void ShowKeysInHints(QWidget &window)
{
    for (const KeyHint &entry : MainWindowKeys) {
        auto *control = window.findChild<QWidget *>(QString::fromLatin1(entry.control));
        if (!control)
            continue;
        const QString hint = control->toolTip().isEmpty() ? QString::fromUtf8(entry.hint) : control->toolTip();
        control->setToolTip(QStringLiteral("%1 (tecla %2)").arg(hint, QString::fromLatin1(entry.key)));
    }
}

} // namespace zq
