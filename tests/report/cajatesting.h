#pragma once

// What the cash report's tests share: games put straight into a real store
// file, and a search run as the operator runs it.

#include "report/tf_caja.h"
#include "ui_tf_caja.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtGlobal>

namespace zq::testing {

inline QDate Day(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd"));
}

// A stored game as the main window files it; `caja` may be null, which
// only a hand-edited store holds. Returns its game number.
inline int AddGame(const QSqlDatabase &db, const char *fec, const QVariant &caja, double trec = 100,
                   int cartones = 10, double linea = 20, double zovev = 70)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO juegos(fec,cartones,bolas,linea,zovev,caja,trec,lgana,bgana) "
                                 "VALUES(:FE,:CA,40,:LI,:BI,:PC,:TR,9,40)"));
    query.bindValue(QStringLiteral(":LI"), linea);
    query.bindValue(QStringLiteral(":BI"), zovev);
    query.bindValue(QStringLiteral(":FE"), QString::fromLatin1(fec));
    query.bindValue(QStringLiteral(":CA"), cartones);
    query.bindValue(QStringLiteral(":PC"), caja);
    query.bindValue(QStringLiteral(":TR"), trec);
    if (!query.exec())
        qFatal("insert: %s", qPrintable(query.lastError().text()));
    return query.lastInsertId().toInt();
}

// A movement of the bote's ledger for game `game`, as a stored game writes
// it: an APORTE positive, a PAGO negative.
inline void AddBoteMovement(const QSqlDatabase &db, int game, const char *tipo, double importe)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO bote_movimientos(momento,id_ju,tipo,importe) "
                                 "VALUES('2020-10-22 21:00:00',:IJ,:TI,:IM)"));
    query.bindValue(QStringLiteral(":IJ"), game);
    query.bindValue(QStringLiteral(":TI"), QString::fromLatin1(tipo));
    query.bindValue(QStringLiteral(":IM"), importe);
    if (!query.exec())
        qFatal("insert: %s", qPrintable(query.lastError().text()));
}

// Both dates, the box, then "Localizar".
inline void Search(Tf_caja &w, const QDate &from, const QDate &to, bool skipZero = true)
{
    w.form()->fd->setDate(from);
    w.form()->fh->setDate(to);
    w.form()->ck_cero->setChecked(skipZero);
    w.form()->b_loc->click();
}

} // namespace zq::testing
