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
