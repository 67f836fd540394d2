-- A store as the second version of the program made it (version 1), kept to
-- test that the program brings such a store up to date and keeps its games.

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

-- The cash report selects a range of dates, newest first.
CREATE INDEX juegos_fec ON juegos(fec);
CREATE INDEX sorteos_id_ju ON sorteos(id_ju);

PRAGMA user_version = 1;
