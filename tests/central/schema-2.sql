-- The central store of version 2 as assets/central/schema.sql and acceso.sql
-- made it, in one file: the tests make one and bring it up to date.

-- The central store of a chain of halls: every hall's finished games, their
-- balls, claims and card sales, sent by each hall's program, read by the
-- head office's reports. PostgreSQL 15 or later.
--
-- Run once, as a superuser, in a new database owned by the office's
-- administrator (psql -v ON_ERROR_STOP=1 -1 -f schema.sql): it makes the
-- tables of version 2 of the central store and the two group roles, zq_sala
-- for the halls and zq_informe for reporting. A store of version 1 is brought
-- up to date by upgrade-1-2.sql instead.
--
-- Who may do what, and why:
--  * A hall is its login role. The office (the database's owner) registers
--    each hall with alta_sala (zovev-central sala alta --rol R --nombre "…"),
--    which makes the role a member of zq_sala; the hall never names itself,
--    so no hall can pass for another or make a hall of its own.
--  * A hall's role has no privilege on any table. Its one way in is
--    guardar_juego, which stores a whole game for the hall of session_user
--    in one transaction: the game and every row that belongs to it arrive
--    together or not at all, and a game once stored is never added to,
--    changed or removed by a hall.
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
INSERT INTO esquema(version) VALUES (2);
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
-- is told from a changed one without reading every row.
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
-- hall logged them (`nro`).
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
-- them; what the catalogue shows a hall. Shared with upgrade-1-2.sql.
-- (acceso.sql of version 2, as it was)
-- Who may do what in the central store, and through which function: read
-- by schema.sql and upgrade-1-2.sql (psql's \ir), after the tables exist.
-- The reasons are at the head of schema.sql.

-- A game as the hall's program sends it (a JSON object: origen, id_ju, fec,
-- the game's columns, and the arrays sorteos, reclamos and ventas of objects
-- with their `nro`), read into the store's own types and written back in
-- one order: two copies of one game give the same text whatever their
-- spacing, order of keys or trailing zeros. A value that does not fit its
-- column raises the server's own error.
CREATE FUNCTION juego_canonico(juego jsonb) RETURNS jsonb
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, pg_temp
AS $$
  SELECT jsonb_build_object(
    'juego', (SELECT to_jsonb(j) FROM jsonb_to_record(juego) AS j(
                origen uuid, id_ju integer, fec date, cartones integer, bolas integer, linea numeric(12,2),
                zovev numeric(12,2), caja numeric(12,2), trec numeric(12,2), lgana integer, bgana integer)),
    'sorteos', (SELECT coalesce(jsonb_agg(to_jsonb(b) ORDER BY b.nro), '[]')
                FROM jsonb_to_recordset(coalesce(juego->'sorteos', '[]')) AS b(nro smallint, bola smallint)),
    'reclamos', (SELECT coalesce(jsonb_agg(to_jsonb(r) ORDER BY r.nro), '[]')
                 FROM jsonb_to_recordset(coalesce(juego->'reclamos', '[]')) AS r(
                   nro integer, tipo text, bolas integer, momento timestamp, serie integer, carton integer,
                   veredicto text, respuesta text)),
    'ventas', (SELECT coalesce(jsonb_agg(to_jsonb(v) ORDER BY v.nro), '[]')
               FROM jsonb_to_recordset(coalesce(juego->'ventas', '[]')) AS v(
                 nro integer, serie integer, primero integer, ultimo integer)))
$$;
REVOKE ALL ON FUNCTION juego_canonico(jsonb) FROM PUBLIC;

-- The halls' one way in: stores one whole game for the hall of the session's
-- login role, in the caller's one transaction (a call is one statement).
-- `version` is the version of the store the program writes for; a game of
-- null only checks the version and that the office registered the hall, as
-- the program does when it connects. Returns 1 when the game was stored, 0
-- when the same game was there already (a copy sent again after its
-- confirmation was lost: nothing changes), and -1 when another game is there
-- under its number: nothing changes, and the copy is logged in `rechazos`.
--
-- SECURITY DEFINER with a fixed search_path: it writes with its owner's
-- rights to tables the hall cannot touch, and finds only the store's own
-- tables and PostgreSQL's functions, whatever the caller sets. The hall is
-- session_user, the role that logged in, which SET ROLE does not change.
CREATE FUNCTION guardar_juego(version integer, juego jsonb) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
  v_sala name := session_user;
  v_version integer := (SELECT e.version FROM esquema e);
  v_canonico jsonb;
  v_huella text;
  v_origen uuid;
  v_id integer;
  v_fec date;
BEGIN
  IF version IS DISTINCT FROM v_version THEN
    RAISE EXCEPTION 'la central es de la versión % y este programa escribe en la %', v_version, version
      USING ERRCODE = 'ZQ001';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM salas s WHERE s.rol = v_sala AND s.baja IS NULL) THEN
    RAISE EXCEPTION 'la oficina no ha dado de alta una sala con el rol %', v_sala
      USING ERRCODE = 'ZQ002';
  END IF;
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
  v_huella := md5(v_canonico::text);

  INSERT INTO juegos(sala, origen, id_ju, fec, cartones, bolas, linea, zovev, caja, trec, lgana, bgana, huella)
  SELECT v_sala, v_origen, v_id, v_fec, j.cartones, j.bolas, j.linea, j.zovev, j.caja, j.trec, j.lgana, j.bgana, v_huella
  FROM jsonb_to_record(v_canonico->'juego') AS j(cartones integer, bolas integer, linea numeric(12,2),
         zovev numeric(12,2), caja numeric(12,2), trec numeric(12,2), lgana integer, bgana integer)
  ON CONFLICT DO NOTHING;

  IF FOUND THEN
    INSERT INTO sorteos(sala, origen, id_ju, fec, nro, bola)
    SELECT v_sala, v_origen, v_id, v_fec, b.nro, b.bola
    FROM jsonb_to_recordset(v_canonico->'sorteos') AS b(nro smallint, bola smallint);
    INSERT INTO reclamos(sala, origen, id_ju, nro, tipo, bolas, momento, serie, carton, veredicto, respuesta)
    SELECT v_sala, v_origen, v_id, r.nro, r.tipo, r.bolas, r.momento, r.serie, r.carton, r.veredicto, r.respuesta
    FROM jsonb_to_recordset(v_canonico->'reclamos') AS r(nro integer, tipo text, bolas integer, momento timestamp,
           serie integer, carton integer, veredicto text, respuesta text);
    INSERT INTO ventas(sala, origen, id_ju, nro, serie, primero, ultimo)
    SELECT v_sala, v_origen, v_id, v.nro, v.serie, v.primero, v.ultimo
    FROM jsonb_to_recordset(v_canonico->'ventas') AS v(nro integer, serie integer, primero integer, ultimo integer);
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
  'The halls'' one way in: stores a whole game for the hall of session_user, once; a changed copy is refused and logged.';

-- The office registers a hall: its login role (made beforehand with its
-- password, CREATE ROLE … LOGIN) becomes a member of zq_sala and the hall's
-- row is made with its name, or renamed, or brought back from a retirement.
-- A superuser or a reporting role is never a hall: it would write where it
-- must only read. Called by the database's owner (the office's administrator,
-- see the end of this file); it runs with the rights of the role that made
-- the store, who may grant zq_sala, and takes the role's name as a value,
-- quoted where it becomes part of a statement.
CREATE FUNCTION alta_sala(p_rol name, p_nombre text) RETURNS void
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
CREATE FUNCTION baja_sala(p_rol name) RETURNS boolean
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
GRANT SELECT ON esquema, salas, juegos, sorteos, reclamos, ventas, rechazos TO zq_informe;
DO $$
DECLARE
  owner name := (SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = current_database());
BEGIN
  EXECUTE format('GRANT EXECUTE ON FUNCTION alta_sala(name, text), baja_sala(name) TO %I', owner);
  EXECUTE format('GRANT SELECT ON esquema, salas, juegos, sorteos, reclamos, ventas, rechazos TO %I', owner);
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
