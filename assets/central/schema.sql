-- The central store of a chain of halls: every hall's finished games, their
-- balls, claims and card sales, its sessions and its bote's ledger, sent by
-- each hall's program, read by the head office's reports. PostgreSQL 15 or
-- later.
--
-- Run once, as a superuser, in a new database owned by the office's
-- administrator (psql -v ON_ERROR_STOP=1 -1 -f schema.sql): it makes the
-- tables of version 4 of the central store and the two group roles, zq_sala
-- for the halls and zq_informe for reporting. A store of an earlier version
-- is brought up to date instead by upgrade-1-2.sql, upgrade-2-3.sql and
-- upgrade-3-4.sql, from its own version on.
--
-- Who may do what, and why:
--  * A hall is its login role. The office (the database's owner) registers
--    each hall with alta_sala (zovev-central sala alta --rol R --nombre "…"),
--    which makes the role a member of zq_sala; the hall never names itself,
--    so no hall can pass for another or make a hall of its own.
--  * A hall's role has no privilege on any table. Its way in is
--    guardar_juego, which stores a whole game for the hall of session_user
--    in one transaction: the game and every row that belongs to it (its
--    bote's contribution and payout among them) arrive together or not at
--    all, and a game once stored is never added to, changed or removed by a
--    hall. Two more functions of the same kind take what belongs to no one
--    game: guardar_sesion a session (its closing may come later, once) and
--    guardar_bote an adjustment of the bote's ledger.
--  * Nothing a hall sends is believed: each value is checked before it is
--    kept, a row's rules as its table's CHECKs and a game's rules across its
--    rows in the functions (comprobaciones.sql, acceso.sql). A row that
--    breaks one is refused whole, answered as refused and logged.
--  * A hall reads nothing: not its own games, not the other halls' names or
--    counts. Where PostgreSQL lets the catalogue be closed (role names,
--    statistics, table sizes), it is closed to everyone but reporting and
--    the database's owner (see the end of this script; that part needs a
--    superuser).
--  * The reporting role zq_informe reads everything and writes nothing.

-- The version of this description. A later version adds a script of its
-- own that brings the one before up to date and sets the number here.
CREATE TABLE esquema (
  version integer NOT NULL
);
INSERT INTO esquema(version) VALUES (4);
COMMENT ON TABLE esquema IS 'The version of the central store''s description; the halls'' program refuses any other.';

-- The group roles, made once per server (roles belong to the server, not to
-- one database).
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'zq_sala') THEN
    CREATE ROLE zq_sala NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'zq_informe') THEN
    CREATE ROLE zq_informe NOLOGIN;
  END IF;
END
$$;

-- Nobody but the owner makes objects here: a hall's role could otherwise
-- put a table or function of its own where the store's are looked for.
REVOKE CREATE ON SCHEMA public FROM PUBLIC;

-- One row per hall, keyed by its login role, made by the office (alta_sala).
-- The name is the office's and unique, so that a report of one hall by its
-- name is that hall's alone. A hall retired (`baja`) keeps its games and
-- sends no more.
CREATE TABLE salas (
  rol    name PRIMARY KEY,
  nombre text NOT NULL UNIQUE CHECK (btrim(nombre) <> ''),
  alta   timestamptz NOT NULL DEFAULT now(),
  baja   timestamptz
);
COMMENT ON TABLE salas IS 'The halls the office registered, keyed by login role; halls neither read nor write it.';

-- One row per finished game, under its hall's role (`sala`) and the identity
-- of the hall's own store (`origen`, the UUID the hall's program made at its
-- first start): a hall whose store was made anew numbers its games from 1
-- again, under another origin. Amounts are kept to the cent. `huella` is the
-- game's whole content as stored (guardar_juego), so that a copy sent again
-- is told from a changed one without reading every row. `sesion` is the
-- hall's session the game was played in, `nombre` the programme's name for
-- it, `inicio` and `fin` its first ball and its closing (the hall's local
-- time); all null for games played before the hall kept sessions.
CREATE TABLE juegos (
  sala     name NOT NULL REFERENCES salas,
  origen   uuid NOT NULL,
  id_ju    integer NOT NULL,
  fec      date NOT NULL,
  cartones integer,
  bolas    integer,
  linea    numeric(12,2),
  zovev    numeric(12,2),
  caja     numeric(12,2),
  trec     numeric(12,2),
  lgana    integer,
  bgana    integer,
  sesion   integer,
  nombre   text,
  inicio   timestamp,
  fin      timestamp,
  recibido timestamptz NOT NULL DEFAULT now(),
  huella   text NOT NULL,
  PRIMARY KEY (sala, origen, id_ju)
);
-- Date ranges per hall, and across halls.
CREATE INDEX juegos_sala_fec ON juegos(sala, fec);
CREATE INDEX juegos_fec ON juegos(fec);
COMMENT ON TABLE juegos IS 'Finished games; written only by guardar_juego, once per game.';

-- One row per ball of a finished game, with the game's date: the largest
-- table by far (some 45 rows per game), split by year so that a year can be
-- kept, moved or dropped whole.
CREATE TABLE sorteos (
  sala   name NOT NULL,
  origen uuid NOT NULL,
  id_ju  integer NOT NULL,
  fec    date NOT NULL,
  nro    smallint NOT NULL,
  bola   smallint NOT NULL,
  PRIMARY KEY (sala, origen, id_ju, fec, nro),
  FOREIGN KEY (sala, origen, id_ju) REFERENCES juegos
) PARTITION BY RANGE (fec);

-- Makes the partition of one year's balls. A year with no partition of its
-- own goes to sorteos_otros; the head office makes the next years' ahead of
-- time: SELECT sorteos_anio(2041);
CREATE FUNCTION sorteos_anio(anio integer) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  EXECUTE format('CREATE TABLE IF NOT EXISTS %I PARTITION OF sorteos FOR VALUES FROM (%L) TO (%L)',
                 'sorteos_' || anio, make_date(anio, 1, 1), make_date(anio + 1, 1, 1));
END
$$;
REVOKE ALL ON FUNCTION sorteos_anio(integer) FROM PUBLIC;

CREATE TABLE sorteos_otros PARTITION OF sorteos DEFAULT;
DO $$
BEGIN
  FOR anio IN 2020..2040 LOOP
    PERFORM sorteos_anio(anio);
  END LOOP;
END
$$;

-- The claims of a game, one row per claim and card checked, in the order the
-- hall logged them (`nro`); `importe` is the card's share of the prize it
-- was paid (null for a row not paid, and for rows kept before shares were).
CREATE TABLE reclamos (
  sala      name NOT NULL,
  origen    uuid NOT NULL,
  id_ju     integer NOT NULL,
  nro       integer NOT NULL,
  tipo      text,
  bolas     integer,
  momento   timestamp,
  serie     integer,
  carton    integer,
  veredicto text,
  respuesta text,
  importe   numeric(12,2),
  PRIMARY KEY (sala, origen, id_ju, nro),
  FOREIGN KEY (sala, origen, id_ju) REFERENCES juegos
);

-- The cards sold for a game: ranges of a series, in the hall's order (`nro`).
CREATE TABLE ventas (
  sala    name NOT NULL,
  origen  uuid NOT NULL,
  id_ju   integer NOT NULL,
  nro     integer NOT NULL,
  serie   integer,
  primero integer,
  ultimo  integer,
  PRIMARY KEY (sala, origen, id_ju, nro),
  FOREIGN KEY (sala, origen, id_ju) REFERENCES juegos
);

-- The tables of the evening: sessions and the bote's ledger.
\ir tarde.sql

-- Copies refused: a game sent again under a number its hall already sent,
-- with other content (a store put back from an old copy, or a hall trying to
-- change a game after the fact). The game stored stays as first received;
-- each different copy is kept once, with when it came first and last.
CREATE TABLE rechazos (
  sala    name NOT NULL,
  origen  uuid NOT NULL,
  id_ju   integer NOT NULL,
  huella  text NOT NULL,
  juego   jsonb NOT NULL,
  primero timestamptz NOT NULL DEFAULT now(),
  ultimo  timestamptz NOT NULL DEFAULT now(),
  veces   integer NOT NULL DEFAULT 1,
  PRIMARY KEY (sala, origen, id_ju, huella)
);
COMMENT ON TABLE rechazos IS 'Changed copies of stored games that guardar_juego refused, for the office to look into.';

-- What each value must be (and the claims' typed text and payment, the
-- log's reasons), shared with upgrade-3-4.sql; on these empty tables every
-- rule holds at once.
\ir comprobaciones.sql
DO $$
DECLARE
  c record;
BEGIN
  FOR c IN SELECT conrelid::regclass AS tabla, conname FROM pg_constraint
           WHERE connamespace = 'public'::regnamespace AND contype = 'c' AND NOT convalidated
             AND conislocal
  LOOP
    EXECUTE format('ALTER TABLE %s VALIDATE CONSTRAINT %I', c.tabla, c.conname);
  END LOOP;
END
$$;

-- The functions that are the only ways to write here, and who may call
-- them; what the catalogue shows a hall. Shared with the upgrades.
\ir acceso.sql
