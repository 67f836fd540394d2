-- The central store of a chain of halls: every hall's finished games, their
-- balls, claims and card sales, sent by each hall's program, read by the
-- head office's reports. PostgreSQL 15 or later.
--
-- Run once, as the owner of a new database (psql -v ON_ERROR_STOP=1 -1 -f
-- schema.sql): it makes the tables of version 1 of the central store and the
-- two group roles, zq_sala for the halls and zq_informe for reporting. Each
-- hall connects with a login role of its own that is a member of zq_sala;
-- see the README for making them.
--
-- Every table is keyed by the hall's identity `sala` (the UUID the hall's
-- program makes at its first start) and the hall's own game number `id_ju`,
-- with the hall's columns beside them, so a game sent twice is the same row.

-- The version of this description. A later version adds a script of its
-- own that brings version 1 up to date and sets the number here.
CREATE TABLE esquema (
  version integer NOT NULL
);
INSERT INTO esquema(version) VALUES (1);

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

-- One row per hall, made by the hall's program the first time it sends,
-- under the login role it connects with (`rol`). A role may own several
-- identities (a hall whose store was made anew), never another role's.
CREATE TABLE salas (
  sala   uuid PRIMARY KEY,
  nombre text NOT NULL,
  rol    name NOT NULL DEFAULT current_user,
  alta   timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX salas_rol ON salas(rol);

-- One row per finished game. Amounts are kept to the cent.
CREATE TABLE juegos (
  sala     uuid NOT NULL REFERENCES salas,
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
  recibido timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (sala, id_ju)
);
-- Date ranges per hall, and across halls.
CREATE INDEX juegos_sala_fec ON juegos(sala, fec);
CREATE INDEX juegos_fec ON juegos(fec);

-- One row per ball of a finished game, with the game's date: the largest
-- table by far (some 45 rows per game), split by year so that a year can be
-- kept, moved or dropped whole.
CREATE TABLE sorteos (
  sala  uuid NOT NULL,
  id_ju integer NOT NULL,
  fec   date NOT NULL,
  nro   smallint NOT NULL,
  bola  smallint NOT NULL,
  PRIMARY KEY (sala, id_ju, fec, nro),
  FOREIGN KEY (sala, id_ju) REFERENCES juegos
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
-- hall logged them (`nro`).
CREATE TABLE reclamos (
  sala      uuid NOT NULL,
  id_ju     integer NOT NULL,
  nro       integer NOT NULL,
  tipo      text,
  bolas     integer,
  momento   timestamp,
  serie     integer,
  carton    integer,
  veredicto text,
  respuesta text,
  PRIMARY KEY (sala, id_ju, nro),
  FOREIGN KEY (sala, id_ju) REFERENCES juegos
);

-- The cards sold for a game: ranges of a series, in the hall's order (`nro`).
CREATE TABLE ventas (
  sala    uuid NOT NULL,
  id_ju   integer NOT NULL,
  nro     integer NOT NULL,
  serie   integer,
  primero integer,
  ultimo  integer,
  PRIMARY KEY (sala, id_ju, nro),
  FOREIGN KEY (sala, id_ju) REFERENCES juegos
);

-- What a hall may do: add its own games and read them back, rename itself;
-- never change or remove a game, never see another hall's rows.
GRANT SELECT ON esquema TO zq_sala, zq_informe;
GRANT SELECT, INSERT ON salas, juegos, sorteos, reclamos, ventas TO zq_sala;
GRANT UPDATE (nombre) ON salas TO zq_sala;
GRANT SELECT ON salas, juegos, sorteos, reclamos, ventas TO zq_informe;

ALTER TABLE salas ENABLE ROW LEVEL SECURITY;
CREATE POLICY sala_propia ON salas TO zq_sala
  USING (rol = current_user) WITH CHECK (rol = current_user);
CREATE POLICY informe ON salas FOR SELECT TO zq_informe USING (true);

-- The games and what belongs to them: a hall's role reaches the rows of the
-- halls made under it; reporting reads all.
DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['juegos', 'sorteos', 'reclamos', 'ventas'] LOOP
    EXECUTE format('ALTER TABLE %I ENABLE ROW LEVEL SECURITY', t);
    EXECUTE format('CREATE POLICY sala_propia ON %I TO zq_sala '
                   'USING (sala IN (SELECT s.sala FROM salas s WHERE s.rol = current_user)) '
                   'WITH CHECK (sala IN (SELECT s.sala FROM salas s WHERE s.rol = current_user))', t);
    EXECUTE format('CREATE POLICY informe ON %I FOR SELECT TO zq_informe USING (true)', t);
  END LOOP;
END
$$;
