-- The central store of version 3 as assets/central/schema.sql, tarde.sql and
-- acceso.sql made it, in one file: the tests make one and bring it up to date.

-- The central store of a chain of halls: every hall's finished games, their
-- balls, claims and card sales, its sessions and its bote's ledger, sent by
-- each hall's program, read by the head office's reports. PostgreSQL 15 or
-- later.
--
-- Run once, as a superuser, in a new database owned by the office's
-- administrator (psql -v ON_ERROR_STOP=1 -1 -f schema.sql): it makes the
-- tables of version 3 of the central store and the two group roles, zq_sala
-- for the halls and zq_informe for reporting. A store of an earlier version
-- is brought up to date instead by upgrade-1-2.sql, then upgrade-2-3.sql.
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
INSERT INTO esquema(version) VALUES (3);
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
-- The tables that version 3 of the central store added for a hall's
-- evening: its sessions and its bote's ledger, and the copies of them that
-- were refused. Read by schema.sql and upgrade-2-3.sql (psql's \ir).

-- A hall's sessions, numbered by the hall's store (`origen`) as `juegos`
-- names them: when each opened and closed (the hall's local time; `cerrada`
-- null while open) and the operator. Written only by guardar_sesion: once
-- when it is first sent, and its closing once more when it comes later.
CREATE TABLE sesiones (
  sala     name NOT NULL REFERENCES salas,
  origen   uuid NOT NULL,
  sesion   integer NOT NULL,
  abierta  timestamp,
  cerrada  timestamp,
  operador text,
  recibido timestamptz NOT NULL DEFAULT now(),
  PRIMARY KEY (sala, origen, sesion)
);
COMMENT ON TABLE sesiones IS 'The halls'' sessions; written only by guardar_sesion, its closing at most once after.';

-- A hall's bote ledger, row by row as the hall wrote it, keyed by the row's
-- number in the hall's store (`id`), so that a row sent again is the same
-- row. APORTE (positive) and PAGO (negative) belong to a game and arrive
-- with it (guardar_juego); an AJUSTE (either sign, with its reason) arrives
-- on its own (guardar_bote), with its game or without one.
CREATE TABLE bote_movimientos (
  sala    name NOT NULL REFERENCES salas,
  origen  uuid NOT NULL,
  id      bigint NOT NULL,
  momento timestamp,
  id_ju   integer,
  tipo    text NOT NULL CHECK (tipo IN ('APORTE', 'PAGO', 'AJUSTE')),
  importe numeric(12,2) NOT NULL,
  motivo  text,
  PRIMARY KEY (sala, origen, id),
  CHECK (tipo = 'AJUSTE' OR id_ju IS NOT NULL)
);
-- A game's contribution and payout, for the report.
CREATE INDEX bote_movimientos_juego ON bote_movimientos(sala, origen, id_ju);
COMMENT ON TABLE bote_movimientos IS 'The halls'' bote ledgers; a game''s rows come with it, adjustments through guardar_bote.';

-- Sessions and ledger rows refused: sent again under a number already
-- stored, with other content. What is stored stays as first received; each
-- different copy is kept once, with when it came first and last.
CREATE TABLE rechazos_filas (
  sala    name NOT NULL,
  origen  uuid NOT NULL,
  tabla   text NOT NULL,
  clave   bigint NOT NULL,
  huella  text NOT NULL,
  fila    jsonb NOT NULL,
  primero timestamptz NOT NULL DEFAULT now(),
  ultimo  timestamptz NOT NULL DEFAULT now(),
  veces   integer NOT NULL DEFAULT 1,
  PRIMARY KEY (sala, origen, tabla, clave, huella)
);
COMMENT ON TABLE rechazos_filas IS 'Changed copies of stored sessions and bote rows that were refused, for the office to look into.';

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

-- The functions that are the only ways to write here, and who may call
-- them; what the catalogue shows a hall. Shared with the upgrades.
-- Who may do what in the central store, and through which functions: read
-- by schema.sql and the upgrades (psql's \ir), after the tables exist; the
-- functions are made or made again, and the rights given again. The reasons
-- are at the head of schema.sql.

-- A game as the hall's program sends it (a JSON object: origen, id_ju, fec,
-- the game's columns, and the arrays sorteos, reclamos and ventas of objects
-- with their `nro`, and bote of the game's ledger rows with their `id`),
-- read into the store's own types and written back in one order: two copies
-- of one game give the same text whatever their spacing, order of keys or
-- trailing zeros. A value that does not fit its column raises the server's
-- own error. What version 3 added (the game's session, name, start and end,
-- a claim's `importe`, the game's bote rows) appears only when the game has
-- it, so that a game without any of it reads as it did in version 2: a copy
-- sent before the upgrade and again after it is the same game.
CREATE OR REPLACE FUNCTION juego_canonico(juego jsonb) RETURNS jsonb
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, pg_temp
AS $$
  SELECT jsonb_build_object(
    'juego', (SELECT to_jsonb(j) FROM jsonb_to_record(juego) AS j(
                origen uuid, id_ju integer, fec date, cartones integer, bolas integer, linea numeric(12,2),
                zovev numeric(12,2), caja numeric(12,2), trec numeric(12,2), lgana integer, bgana integer))
             || (SELECT jsonb_strip_nulls(to_jsonb(t)) FROM jsonb_to_record(juego) AS t(
                   sesion integer, nombre text, inicio timestamp, fin timestamp)),
    'sorteos', (SELECT coalesce(jsonb_agg(to_jsonb(b) ORDER BY b.nro), '[]')
                FROM jsonb_to_recordset(coalesce(juego->'sorteos', '[]')) AS b(nro smallint, bola smallint)),
    'reclamos', (SELECT coalesce(jsonb_agg(CASE WHEN r.importe IS NULL THEN to_jsonb(r) - 'importe' ELSE to_jsonb(r) END
                                           ORDER BY r.nro), '[]')
                 FROM jsonb_to_recordset(coalesce(juego->'reclamos', '[]')) AS r(
                   nro integer, tipo text, bolas integer, momento timestamp, serie integer, carton integer,
                   veredicto text, respuesta text, importe numeric(12,2))),
    'ventas', (SELECT coalesce(jsonb_agg(to_jsonb(v) ORDER BY v.nro), '[]')
               FROM jsonb_to_recordset(coalesce(juego->'ventas', '[]')) AS v(
                 nro integer, serie integer, primero integer, ultimo integer)))
  || (SELECT CASE WHEN count(*) = 0 THEN '{}'::jsonb ELSE jsonb_build_object('bote', jsonb_agg(to_jsonb(m) ORDER BY m.id)) END
      FROM jsonb_to_recordset(coalesce(juego->'bote', '[]')) AS m(
        id bigint, momento timestamp, tipo text, importe numeric(12,2), motivo text))
$$;
REVOKE ALL ON FUNCTION juego_canonico(jsonb) FROM PUBLIC;

-- The hall that calls, for the functions below: session_user, the role that
-- logged in (SET ROLE does not change it), once the program's version is
-- one this store takes (`desde` up to the store's own) and the office has
-- registered the hall and not retired it. Raises otherwise.
CREATE OR REPLACE FUNCTION sala_que_envia(version integer, desde integer) RETURNS name
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
  v_version integer := (SELECT e.version FROM esquema e);
BEGIN
  IF version IS NULL OR version < desde OR version > v_version THEN
    RAISE EXCEPTION 'la central es de la versión % y este programa escribe en la %', v_version, version
      USING ERRCODE = 'ZQ001';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM salas s WHERE s.rol = session_user AND s.baja IS NULL) THEN
    RAISE EXCEPTION 'la oficina no ha dado de alta una sala con el rol %', session_user
      USING ERRCODE = 'ZQ002';
  END IF;
  RETURN session_user;
END
$$;
REVOKE ALL ON FUNCTION sala_que_envia(integer, integer) FROM PUBLIC;

-- A row of a session or of the bote's ledger that a hall sent again with
-- other content: kept once per copy, with when it came first and last.
CREATE OR REPLACE FUNCTION rechazar_fila(p_sala name, p_origen uuid, p_tabla text, p_clave bigint, p_fila jsonb)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
  INSERT INTO rechazos_filas AS x(sala, origen, tabla, clave, huella, fila)
  VALUES (p_sala, p_origen, p_tabla, p_clave, md5(p_fila::text), p_fila)
  ON CONFLICT (sala, origen, tabla, clave, huella) DO UPDATE SET ultimo = now(), veces = x.veces + 1;
  RETURN -1;
END
$$;
REVOKE ALL ON FUNCTION rechazar_fila(name, uuid, text, bigint, jsonb) FROM PUBLIC;

-- The halls' way in for games: stores one whole game for the hall of the
-- session's login role, in the caller's one transaction (a call is one
-- statement). `version` is the version of the store the program writes for:
-- this one, or 2, the program before, whose games carry nothing of the
-- evening, so that halls may change program one by one after the office.
-- A game of null only checks the version and that the office registered
-- the hall, as the program does when it connects. Returns 1 when the game
-- was stored, 0 when the same game was there already (a copy sent again
-- after its confirmation was lost: nothing changes), and -1 when another
-- game is there under its number: nothing changes, and the copy is logged
-- in `rechazos`. The game's bote rows are its contribution and payout
-- (APORTE, PAGO); an adjustment goes through guardar_bote.
--
-- SECURITY DEFINER with a fixed search_path: it writes with its owner's
-- rights to tables the hall cannot touch, and finds only the store's own
-- tables and PostgreSQL's functions, whatever the caller sets.
CREATE OR REPLACE FUNCTION guardar_juego(version integer, juego jsonb) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
  v_sala name := sala_que_envia(version, 2);
  v_canonico jsonb;
  v_huella text;
  v_origen uuid;
  v_id integer;
  v_fec date;
BEGIN
  IF juego IS NULL THEN
    RETURN 0;
  END IF;

  v_canonico := juego_canonico(juego);
  v_origen := (v_canonico->'juego'->>'origen')::uuid;
  v_id := (v_canonico->'juego'->>'id_ju')::integer;
  v_fec := (v_canonico->'juego'->>'fec')::date;
  IF v_origen IS NULL OR v_id IS NULL OR v_fec IS NULL THEN
    RAISE EXCEPTION 'al juego le falta su origen, su número o su fecha' USING ERRCODE = 'ZQ003';
  END IF;
  IF EXISTS (SELECT 1 FROM jsonb_array_elements(coalesce(v_canonico->'bote', '[]')) m
             WHERE m->>'tipo' IS NULL OR m->>'tipo' NOT IN ('APORTE', 'PAGO') OR m->>'id' IS NULL) THEN
    RAISE EXCEPTION 'los movimientos del bote de un juego son su APORTE y su PAGO, cada uno con su número'
      USING ERRCODE = 'ZQ006';
  END IF;
  v_huella := md5(v_canonico::text);

  INSERT INTO juegos(sala, origen, id_ju, fec, cartones, bolas, linea, zovev, caja, trec, lgana, bgana,
                     sesion, nombre, inicio, fin, huella)
  SELECT v_sala, v_origen, v_id, v_fec, j.cartones, j.bolas, j.linea, j.zovev, j.caja, j.trec, j.lgana, j.bgana,
         j.sesion, j.nombre, j.inicio, j.fin, v_huella
  FROM jsonb_to_record(v_canonico->'juego') AS j(cartones integer, bolas integer, linea numeric(12,2),
         zovev numeric(12,2), caja numeric(12,2), trec numeric(12,2), lgana integer, bgana integer,
         sesion integer, nombre text, inicio timestamp, fin timestamp)
  ON CONFLICT DO NOTHING;

  IF FOUND THEN
    INSERT INTO sorteos(sala, origen, id_ju, fec, nro, bola)
    SELECT v_sala, v_origen, v_id, v_fec, b.nro, b.bola
    FROM jsonb_to_recordset(v_canonico->'sorteos') AS b(nro smallint, bola smallint);
    INSERT INTO reclamos(sala, origen, id_ju, nro, tipo, bolas, momento, serie, carton, veredicto, respuesta, importe)
    SELECT v_sala, v_origen, v_id, r.nro, r.tipo, r.bolas, r.momento, r.serie, r.carton, r.veredicto, r.respuesta,
           r.importe
    FROM jsonb_to_recordset(v_canonico->'reclamos') AS r(nro integer, tipo text, bolas integer, momento timestamp,
           serie integer, carton integer, veredicto text, respuesta text, importe numeric(12,2));
    INSERT INTO ventas(sala, origen, id_ju, nro, serie, primero, ultimo)
    SELECT v_sala, v_origen, v_id, v.nro, v.serie, v.primero, v.ultimo
    FROM jsonb_to_recordset(v_canonico->'ventas') AS v(nro integer, serie integer, primero integer, ultimo integer);
    INSERT INTO bote_movimientos(sala, origen, id, momento, id_ju, tipo, importe, motivo)
    SELECT v_sala, v_origen, m.id, m.momento, v_id, m.tipo, m.importe, m.motivo
    FROM jsonb_to_recordset(coalesce(v_canonico->'bote', '[]')) AS m(id bigint, momento timestamp, tipo text,
           importe numeric(12,2), motivo text);
    RETURN 1;
  END IF;

  IF EXISTS (SELECT 1 FROM juegos g WHERE g.sala = v_sala AND g.origen = v_origen AND g.id_ju = v_id
             AND g.huella = v_huella) THEN
    RETURN 0;
  END IF;
  INSERT INTO rechazos AS x(sala, origen, id_ju, huella, juego)
  VALUES (v_sala, v_origen, v_id, v_huella, v_canonico)
  ON CONFLICT (sala, origen, id_ju, huella) DO UPDATE SET ultimo = now(), veces = x.veces + 1;
  RETURN -1;
END
$$;
REVOKE ALL ON FUNCTION guardar_juego(integer, jsonb) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION guardar_juego(integer, jsonb) TO zq_sala;
COMMENT ON FUNCTION guardar_juego(integer, jsonb) IS
  'The halls'' way in for games: stores a whole game for the hall of session_user, once; a changed copy is refused and logged.';

-- A hall's session (a JSON object: origen, sesion, abierta, cerrada,
-- operador), as guardar_juego does a game: 1 stored, 0 the same there
-- already, -1 another there (logged in `rechazos_filas`). A session is sent
-- while open and again once closed: its closing is the one thing taken
-- after it was stored, once, when the rest is the same.
CREATE OR REPLACE FUNCTION guardar_sesion(version integer, sesion jsonb) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
  v_sala name := sala_que_envia(version, 3);
  r record;
  s record;
BEGIN
  SELECT * INTO r FROM jsonb_to_record(sesion) AS x(origen uuid, sesion integer, abierta timestamp, cerrada timestamp,
                                                      operador text);
  IF r.origen IS NULL OR r.sesion IS NULL THEN
    RAISE EXCEPTION 'a la sesión le falta su origen o su número' USING ERRCODE = 'ZQ003';
  END IF;
  INSERT INTO sesiones(sala, origen, sesion, abierta, cerrada, operador)
  VALUES (v_sala, r.origen, r.sesion, r.abierta, r.cerrada, r.operador)
  ON CONFLICT DO NOTHING;
  IF FOUND THEN
    RETURN 1;
  END IF;
  SELECT * INTO s FROM sesiones t WHERE t.sala = v_sala AND t.origen = r.origen AND t.sesion = r.sesion;
  IF s.abierta IS NOT DISTINCT FROM r.abierta AND s.operador IS NOT DISTINCT FROM r.operador THEN
    IF s.cerrada IS NOT DISTINCT FROM r.cerrada THEN
      RETURN 0;
    END IF;
    IF s.cerrada IS NULL THEN
      UPDATE sesiones t SET cerrada = r.cerrada WHERE t.sala = v_sala AND t.origen = r.origen AND t.sesion = r.sesion;
      RETURN 1;
    END IF;
  END IF;
  RETURN rechazar_fila(v_sala, r.origen, 'sesiones', r.sesion, to_jsonb(r));
END
$$;
REVOKE ALL ON FUNCTION guardar_sesion(integer, jsonb) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION guardar_sesion(integer, jsonb) TO zq_sala;
COMMENT ON FUNCTION guardar_sesion(integer, jsonb) IS
  'The halls'' way in for sessions: stores one for the hall of session_user, and its closing once; a changed copy is refused and logged.';

-- An adjustment of a hall's bote (a JSON object: origen, id, momento, id_ju
-- or null, tipo AJUSTE, importe, motivo), keyed by its row in the hall's
-- ledger: 1 stored, 0 the same there already, -1 another there (logged in
-- `rechazos_filas`). A game's own contribution and payout come with the game.
CREATE OR REPLACE FUNCTION guardar_bote(version integer, movimiento jsonb) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
  v_sala name := sala_que_envia(version, 3);
  r record;
BEGIN
  SELECT * INTO r FROM jsonb_to_record(movimiento) AS x(origen uuid, id bigint, momento timestamp, id_ju integer,
                                                         tipo text, importe numeric(12,2), motivo text);
  IF r.origen IS NULL OR r.id IS NULL THEN
    RAISE EXCEPTION 'al movimiento del bote le falta su origen o su número' USING ERRCODE = 'ZQ003';
  END IF;
  IF r.tipo IS DISTINCT FROM 'AJUSTE' THEN
    RAISE EXCEPTION 'solo un AJUSTE del bote se envía sin su juego, y este es %', coalesce(r.tipo, 'nulo')
      USING ERRCODE = 'ZQ006';
  END IF;
  INSERT INTO bote_movimientos(sala, origen, id, momento, id_ju, tipo, importe, motivo)
  VALUES (v_sala, r.origen, r.id, r.momento, r.id_ju, r.tipo, r.importe, r.motivo)
  ON CONFLICT DO NOTHING;
  IF FOUND THEN
    RETURN 1;
  END IF;
  IF EXISTS (SELECT 1 FROM bote_movimientos m WHERE m.sala = v_sala AND m.origen = r.origen AND m.id = r.id
             AND (m.momento, m.id_ju, m.tipo, m.importe, m.motivo) IS NOT DISTINCT FROM
                 (r.momento, r.id_ju, r.tipo, r.importe, r.motivo)) THEN
    RETURN 0;
  END IF;
  RETURN rechazar_fila(v_sala, r.origen, 'bote_movimientos', r.id, to_jsonb(r));
END
$$;
REVOKE ALL ON FUNCTION guardar_bote(integer, jsonb) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION guardar_bote(integer, jsonb) TO zq_sala;
COMMENT ON FUNCTION guardar_bote(integer, jsonb) IS
  'The halls'' way in for adjustments of the bote: stores one for the hall of session_user, once; a changed copy is refused and logged.';

-- The office registers a hall: its login role (made beforehand with its
-- password, CREATE ROLE … LOGIN) becomes a member of zq_sala and the hall's
-- row is made with its name, or renamed, or brought back from a retirement.
-- A superuser or a reporting role is never a hall: it would write where it
-- must only read. Called by the database's owner (the office's administrator,
-- see the end of this file); it runs with the rights of the role that made
-- the store, who may grant zq_sala, and takes the role's name as a value,
-- quoted where it becomes part of a statement.
CREATE OR REPLACE FUNCTION alta_sala(p_rol name, p_nombre text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
  r record;
BEGIN
  SELECT rolcanlogin, rolsuper INTO r FROM pg_roles WHERE rolname = p_rol;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'no existe el rol %: créelo antes con CREATE ROLE % LOGIN', p_rol, quote_ident(p_rol)
      USING ERRCODE = 'ZQ004';
  END IF;
  IF NOT r.rolcanlogin OR r.rolsuper OR pg_has_role(p_rol, 'zq_informe', 'MEMBER') THEN
    RAISE EXCEPTION 'el rol % no puede ser el de una sala (no entra, es superusuario o es de informes)', p_rol
      USING ERRCODE = 'ZQ005';
  END IF;
  IF NOT pg_has_role(p_rol, 'zq_sala', 'MEMBER') THEN
    EXECUTE format('GRANT zq_sala TO %I', p_rol);
  END IF;
  INSERT INTO salas AS s(rol, nombre) VALUES (p_rol, btrim(p_nombre))
  ON CONFLICT (rol) DO UPDATE SET nombre = EXCLUDED.nombre, baja = NULL;
END
$$;
REVOKE ALL ON FUNCTION alta_sala(name, text) FROM PUBLIC;

-- The office retires a hall: it sends no more, its games stay for the
-- reports, and its role leaves zq_sala. False when no hall has that role.
CREATE OR REPLACE FUNCTION baja_sala(p_rol name) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
  UPDATE salas SET baja = coalesce(baja, now()) WHERE rol = p_rol;
  IF NOT FOUND THEN
    RETURN false;
  END IF;
  IF pg_has_role(p_rol, 'zq_sala', 'MEMBER') THEN
    EXECUTE format('REVOKE zq_sala FROM %I', p_rol);
  END IF;
  RETURN true;
END
$$;
REVOKE ALL ON FUNCTION baja_sala(name) FROM PUBLIC;

-- Reporting reads every table and the log of refusals; it writes nothing
-- and calls no function of the store. Halls get nothing here. The
-- database's owner registers and retires halls, and may read as reporting.
GRANT SELECT ON ALL TABLES IN SCHEMA public TO zq_informe;
DO $$
DECLARE
  owner name := (SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = current_database());
BEGIN
  EXECUTE format('GRANT EXECUTE ON FUNCTION alta_sala(name, text), baja_sala(name) TO %I', owner);
  EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA public TO %I', owner);
END
$$;

-- What the catalogue would tell a hall's role of the others: the role names
-- (pg_roles and the like, pg_get_userbyid), the statistics that count every
-- hall's rows and sessions, and the tables' sizes and row estimates. Closed
-- to everyone but reporting and the database's owner, in this database only.
-- PostgreSQL allows it only to a superuser; another owner gets a warning and
-- the catalogue stays as it is. What cannot be closed: a role's name from its
-- number (::regrole) and whether a role name exists (has_*_privilege).
DO $$
DECLARE
  owner name := (SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = current_database());
  readers text;
  v text;
  f regprocedure;
BEGIN
  IF NOT (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) THEN
    RAISE WARNING 'el catálogo sigue abierto a las salas: ejecute esta parte como superusuario';
    RETURN;
  END IF;
  readers := format('zq_informe, %I', owner);
  FOREACH v IN ARRAY ARRAY[
      'pg_roles', 'pg_user', 'pg_group', 'pg_auth_members', 'pg_stat_activity', 'pg_stat_database',
      'pg_stat_database_conflicts', 'pg_stat_all_tables', 'pg_stat_user_tables', 'pg_stat_sys_tables',
      'pg_stat_xact_all_tables', 'pg_stat_xact_user_tables', 'pg_stat_xact_sys_tables',
      'pg_statio_all_tables', 'pg_statio_user_tables', 'pg_statio_sys_tables', 'pg_stat_all_indexes',
      'pg_stat_user_indexes', 'pg_stat_sys_indexes', 'pg_statio_all_indexes', 'pg_statio_user_indexes',
      'pg_statio_sys_indexes', 'pg_statio_all_sequences', 'pg_statio_user_sequences', 'pg_stat_user_functions',
      'pg_stat_xact_user_functions', 'pg_stats', 'pg_stats_ext', 'pg_tables', 'pg_views', 'pg_matviews',
      'pg_indexes', 'pg_sequences', 'pg_policies', 'pg_class'] LOOP
    EXECUTE format('REVOKE ALL ON pg_catalog.%I FROM PUBLIC', v);
    EXECUTE format('GRANT SELECT ON pg_catalog.%I TO %s', v, readers);
  END LOOP;
  -- pg_class stays readable but for its row counts and sizes.
  EXECUTE 'GRANT SELECT (oid, relname, relnamespace, reltype, reloftype, relowner, relam, relfilenode, '
          'reltablespace, reltoastrelid, relhasindex, relisshared, relpersistence, relkind, relnatts, relchecks, '
          'relhasrules, relhastriggers, relhassubclass, relrowsecurity, relforcerowsecurity, relispopulated, '
          'relreplident, relispartition, relrewrite, relfrozenxid, relminmxid, relacl, reloptions, relpartbound) '
          'ON pg_catalog.pg_class TO PUBLIC';
  FOR f IN SELECT p.oid::regprocedure FROM pg_proc p
           WHERE p.pronamespace = 'pg_catalog'::regnamespace
             AND (p.proname LIKE 'pg\_stat\_get\_%' OR p.proname IN (
                    'pg_get_userbyid', 'pg_relation_size', 'pg_table_size', 'pg_indexes_size',
                    'pg_total_relation_size', 'pg_database_size', 'pg_relation_filenode', 'pg_relation_filepath'))
  LOOP
    EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', f);
    EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %s', f, readers);
  END LOOP;
END
$$;
