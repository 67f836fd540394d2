-- A store as the program left it at version 6, before the evening (sessions,
-- the programme, the bote), kept to test that the program brings such a store
-- up to date and keeps its rows.

-- id_ju is the row id without AUTOINCREMENT: a new game gets the largest
-- number plus one (1 when empty), the number "Nuevo" offered beforehand.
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
  bgana    INTEGER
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
  lgana    INTEGER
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
-- `pagado` SI or NO: whether this row was paid.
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
  pagado    TEXT
);
CREATE INDEX reclamos_id_ju ON reclamos(id_ju);

-- The games the central store has confirmed, with the local date and time of
-- its answer: a game of `juegos` without a row here is still to be sent.
CREATE TABLE enviados (
  id_ju    INTEGER PRIMARY KEY,
  momento  TEXT
);

-- The cash report selects a range of dates, newest first.
CREATE INDEX juegos_fec ON juegos(fec);
CREATE INDEX sorteos_id_ju ON sorteos(id_ju);
CREATE INDEX ventas_id_ju ON ventas(id_ju);

PRAGMA user_version = 6;
