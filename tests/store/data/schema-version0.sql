-- A store as the first version of the program made it (version 0), kept to
-- test that the program brings such a store up to date and keeps its games.

-- The store of Zovev Quelva: finished games, their balls, and the balls of the
-- game in progress. Dates are "YYYY-MM-DD" texts, so comparing them as text
-- orders them by date.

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

-- The cash report selects a range of dates, newest first.
CREATE INDEX juegos_fec ON juegos(fec);
CREATE INDEX sorteos_id_ju ON sorteos(id_ju);
