-- The store of Zovev Quelva: finished games, their balls, the game in
-- progress and the hall's settings. Dates are "YYYY-MM-DD" texts, so comparing them as text orders
-- them by date.
--
-- This is a new store of the version set at the end. The program brings a
-- store of an earlier version up to this one when it opens it (the upgrades
-- in store/storeschema.cpp): a change here goes there too, with the version.

-- id_ju is the row id without AUTOINCREMENT: a new game gets the largest
-- number plus one (1 when empty), the number "Nuevo" offered beforehand.
-- `sesion` is the session it was played in, `nombre` the programme's name
-- for it, `inicio` and `fin` its first ball and its closing (local time,
-- "YYYY-MM-DD HH:MM:SS"); all null for games stored before sessions.
CREATE TABLE juegos (
  id_ju    INTEGER PRIMARY KEY,
  fec      TEXT,
  cartones INTEGER,
  bolas    INTEGER,
  linea    REAL,
  zovev    REAL,
  caja     REAL,
  trec     REAL,
  lgana    INTEGER,
  bgana    INTEGER,
  sesion   INTEGER,
  nombre   TEXT,
  inicio   TEXT,
  fin      TEXT
);

-- One row per ball of a saved game, under its game number.
CREATE TABLE sorteos (
  id_ju INTEGER,
  nro   INTEGER,
  bola  INTEGER
);

-- The balls of the game in progress; kept across runs until the next "Nuevo".
CREATE TABLE temp (
  nro  INTEGER,
  bola INTEGER
);

-- The set-up of the game in progress as "Jugar!" accepted it, and the ball
-- count at its confirmed line (0 until then): with the balls of `temp`, what
-- takes up a game the program lost. One row from "Jugar!" until the game closes.
-- Its session, programme name, first ball and whether the bote plays (SI or
-- NO) come back with it.
CREATE TABLE partida (
  id_ju    INTEGER,
  fec      TEXT,
  vcar     REAL,
  cartones INTEGER,
  trec     REAL,
  plin     INTEGER,
  pbin     INTEGER,
  pcaja    INTEGER,
  sincaja  INTEGER,
  linea    REAL,
  zovev    REAL,
  caja     REAL,
  lgana    INTEGER,
  sesion   INTEGER,
  nombre   TEXT,
  inicio   TEXT,
  bote     TEXT
);

-- The hall's own card series, one row per series: its number, when it was
-- made ("YYYY-MM-DD HH:MM:SS"), an optional name, its count of strips of six
-- cards and its secret key of 32 bytes, from which every card is made again.
CREATE TABLE series (
  serie  INTEGER PRIMARY KEY,
  fec    TEXT,
  nombre TEXT,
  tiras  INTEGER,
  clave  BLOB
);

-- The cards sold for each stored game: ranges of card numbers of a series,
-- both ends included.
CREATE TABLE ventas (
  id_ju   INTEGER,
  serie   INTEGER,
  primero INTEGER,
  ultimo  INTEGER
);

-- The cards sold for the game in progress, kept with its row of `partida`.
CREATE TABLE partida_ventas (
  serie   INTEGER,
  primero INTEGER,
  ultimo  INTEGER
);

-- The hall's settings: its name ("sala.nombre"), its identity ("sala.id"),
-- the central store's connection ("central.conexion"), one row per key.
CREATE TABLE ajustes (
  clave TEXT PRIMARY KEY,
  valor TEXT
);
-- The claims log: one row per card checked at a claim, written when it is
-- checked, and one row without a card for a claim at which no card was typed
-- or that the operator paid with no payable card. The game is null for a
-- game that was never stored. `tecleado` is the text as typed; `serie` and
-- `carton` name the card when the hall has it, and are null otherwise.
-- `momento` is the computer's local time, "YYYY-MM-DD HH:MM:SS"; `tipo` is
-- LINEA or ZOVEV; `respuesta` SI or NO, null until the claim is answered;
-- `pagado` SI or NO: whether this row was paid; `importe` the card's share of
-- the prize it was paid (the line's or the bingo's, without the bote), null
-- for a row not paid and for rows kept before shares were.
CREATE TABLE reclamos (
  id_ju     INTEGER,
  tipo      TEXT,
  bolas     INTEGER,
  momento   TEXT,
  serie     INTEGER,
  carton    INTEGER,
  veredicto TEXT,
  respuesta TEXT,
  tecleado  TEXT,
  pagado    TEXT,
  importe   REAL
);
CREATE INDEX reclamos_id_ju ON reclamos(id_ju);

-- The games the central store has confirmed, with the local date and time of
-- its answer: a game of `juegos` without a row here is still to be sent.
CREATE TABLE enviados (
  id_ju    INTEGER PRIMARY KEY,
  momento  TEXT
);

-- The cash report selects a range of dates, newest first; it counts the
-- games found and adds up their house share on the second index alone, so a
-- search over years whose dates are scattered over the table does not read
-- each game's page for its share.
CREATE INDEX juegos_fec ON juegos(fec);
CREATE INDEX juegos_fec_caja ON juegos(fec, caja);
CREATE INDEX sorteos_id_ju ON sorteos(id_ju);
CREATE INDEX ventas_id_ju ON ventas(id_ju);

-- The programme of the session ("Programa de la sesión"): its games in the
-- order they are played, each with the name the hall's screen shows, the
-- price of a card and its prizes: a split of what is collected (PORCENTAJE:
-- plin, pbin and pcaja, adding up to 100) or amounts fixed beforehand (FIJO:
-- linea and zovev); `bote` SI when the bote plays in the game.
CREATE TABLE programa (
  orden   INTEGER PRIMARY KEY,
  nombre  TEXT NOT NULL,
  precio  REAL,
  reparto TEXT CHECK (reparto IN ('PORCENTAJE', 'FIJO')),
  plin    INTEGER,
  pbin    INTEGER,
  pcaja   INTEGER,
  linea   REAL,
  zovev   REAL,
  bote    TEXT CHECK (bote IN ('SI', 'NO'))
);

-- The sessions: when each opened and closed (local time, "YYYY-MM-DD
-- HH:MM:SS"; `cerrada` null while it is open) and the operator's name. Each
-- game of `juegos` names its session; older games name none.
CREATE TABLE sesiones (
  sesion   INTEGER PRIMARY KEY,
  abierta  TEXT,
  cerrada  TEXT,
  operador TEXT
);

-- The bote's ledger: the bote is the sum of `importe` over every row, in
-- euros to the cent. APORTE (positive) and PAGO (negative) carry the game's
-- number; AJUSTE (either sign) carries its reason in `motivo`. A row is
-- never changed or removed: a correction is another AJUSTE.
CREATE TABLE bote_movimientos (
  id      INTEGER PRIMARY KEY,
  momento TEXT,
  id_ju   INTEGER,
  tipo    TEXT,
  importe REAL,
  motivo  TEXT
);
CREATE TRIGGER bote_movimientos_sin_cambios BEFORE UPDATE ON bote_movimientos
BEGIN
  SELECT RAISE(ABORT, 'Los movimientos del bote no se cambian: una corrección es un AJUSTE con su motivo');
END;
CREATE TRIGGER bote_movimientos_sin_borrar BEFORE DELETE ON bote_movimientos
BEGIN
  SELECT RAISE(ABORT, 'Los movimientos del bote no se borran: una corrección es un AJUSTE con su motivo');
END;
CREATE INDEX bote_movimientos_id_ju ON bote_movimientos(id_ju);
-- The check at start-up sums the amounts and looks at each kind's least and
-- largest amount on this index alone.
CREATE INDEX bote_movimientos_tipo ON bote_movimientos(tipo, importe);

-- What the session's acta records that no other table does: a game taken up
-- again after the program stopped (REANUDADO), the store put back from a
-- copy (RESTAURADA), the acta of a session closed without it written at the
-- next start (ACTA), a game stored in no session since sessions were kept,
-- listed once by the next session opened, with its money (SIN_SESION); with
-- its moment, session, game (null outside one) and the details in words.
CREATE TABLE incidencias (
  id      INTEGER PRIMARY KEY,
  momento TEXT,
  sesion  INTEGER,
  id_ju   INTEGER,
  tipo    TEXT,
  detalle TEXT
);
CREATE INDEX incidencias_sesion ON incidencias(sesion);
CREATE INDEX juegos_sesion ON juegos(sesion);

PRAGMA user_version = 8;
