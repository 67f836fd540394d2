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
-- a claim's `importe`, the game's bote rows) and version 4 (a claim's
-- `tecleado` and `pagado`) appears only when the game has it, so that a game
-- without any of it reads as it did before: a copy sent before an upgrade
-- and again after it is the same game.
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
    'reclamos', (SELECT coalesce(jsonb_agg((to_jsonb(r) - 'importe' - 'tecleado' - 'pagado')
                                           || jsonb_strip_nulls(jsonb_build_object('importe', r.importe,
                                                                                   'tecleado', r.tecleado,
                                                                                   'pagado', r.pagado))
                                           ORDER BY r.nro), '[]')
                 FROM jsonb_to_recordset(coalesce(juego->'reclamos', '[]')) AS r(
                   nro integer, tipo text, bolas integer, momento timestamp, serie integer, carton integer,
                   veredicto text, respuesta text, importe numeric(12,2), tecleado text, pagado text)),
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

-- Why an amount as the hall sent it (a JSON number, or text) cannot be
-- kept: it is no number, not a finite one, or not to the cent. Null when
-- it can be, or when there is none (the tables' rules say where one must
-- be). Read before the store's types round it to the cent.
CREATE OR REPLACE FUNCTION motivo_importe(campo text, valor jsonb) RETURNS text
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_texto text := valor #>> '{}';
  v numeric;
BEGIN
  IF valor IS NULL OR jsonb_typeof(valor) = 'null' THEN
    RETURN NULL;
  END IF;
  IF jsonb_typeof(valor) NOT IN ('number', 'string') THEN
    RETURN format('%s no es un importe', campo);
  END IF;
  IF v_texto ~* '^\s*[-+]?(nan|inf|infinity)\s*$' THEN
    RETURN format('%s no es un importe finito (%s)', campo, btrim(v_texto));
  END IF;
  IF v_texto !~ '^\s*[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]{1,4})?\s*$' THEN
    RETURN format('%s no es un importe: %s', campo, left(v_texto, 40));
  END IF;
  v := v_texto::numeric;
  IF abs(v * 100 - round(v * 100)) > 0.000001 THEN
    RETURN format('%s no está en céntimos (%s)', campo, left(v::text, 40));
  END IF;
  RETURN NULL;
END
$$;
REVOKE ALL ON FUNCTION motivo_importe(text, jsonb) FROM PUBLIC;

-- What a game brings that can be judged before it is read into the store's
-- types: how many balls, claims, sales and bote rows (a hall never sends
-- more than a game can have), and its amounts as sent. Null when nothing is
-- wrong; else why, in the hall's words.
CREATE OR REPLACE FUNCTION motivo_envio(juego jsonb) RETURNS text
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
  v text;
  c record;
BEGIN
  FOR c IN SELECT * FROM (VALUES ('sorteos', 90, 'bolas'), ('reclamos', 1000, 'reclamos'),
                                 ('ventas', 1000, 'ventas'), ('bote', 2, 'movimientos del bote')) AS x(clave, tope, que)
  LOOP
    IF jsonb_array_length(coalesce(juego->c.clave, '[]')) > c.tope THEN
      RETURN format('un juego trae como mucho %s %s, y este trae %s', c.tope, c.que,
                    jsonb_array_length(juego->c.clave));
    END IF;
  END LOOP;
  FOR c IN SELECT * FROM (VALUES ('trec', 'lo recaudado'), ('linea', 'el premio de la línea'),
                                 ('zovev', 'el premio del zovev'), ('caja', 'la caja')) AS x(clave, que)
  LOOP
    v := motivo_importe(c.que, juego->c.clave);
    IF v IS NOT NULL THEN
      RETURN v;
    END IF;
  END LOOP;
  SELECT m INTO v FROM jsonb_array_elements(coalesce(juego->'reclamos', '[]')) WITH ORDINALITY AS e(r, n),
                       motivo_importe(format('la parte pagada en el reclamo %s', coalesce(e.r->>'nro', e.n::text)),
                                      e.r->'importe') AS m
  WHERE m IS NOT NULL LIMIT 1;
  IF v IS NOT NULL THEN
    RETURN v;
  END IF;
  SELECT m INTO v FROM jsonb_array_elements(coalesce(juego->'bote', '[]')) AS e(b),
                       motivo_importe(format('el movimiento del bote %s', e.b->>'id'), e.b->'importe') AS m
  WHERE m IS NOT NULL LIMIT 1;
  RETURN v;
END
$$;
REVOKE ALL ON FUNCTION motivo_envio(jsonb) FROM PUBLIC;

-- What a game must be across its rows, once read (juego_canonico): its balls
-- each once, the bingo's count within them; its claims' shares within their
-- prizes; one contribution and one payout to the bote at most; collected =
-- line + bingo + house + the bote's contribution, to the cent; and, when it
-- was played in a session of the hall, that session sent before it, the
-- game within it. Null when it is all so; else why, in the hall's words.
-- What one row must be is its table's CHECK (comprobaciones.sql).
CREATE OR REPLACE FUNCTION motivo_juego(p_sala name, canonico jsonb) RETURNS text
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
  g record;
  s record;
  b record;
  r record;
  m record;
BEGIN
  SELECT * INTO g FROM jsonb_to_record(canonico->'juego') AS x(origen uuid, linea numeric, zovev numeric, caja numeric,
                                                               trec numeric, bgana integer, sesion integer,
                                                               inicio timestamp, fin timestamp);
  SELECT count(*) AS n, count(DISTINCT nro) AS nros, count(DISTINCT bola) AS bolas,
         (SELECT x.bola FROM jsonb_to_recordset(canonico->'sorteos') AS x(bola integer)
          GROUP BY x.bola HAVING count(*) > 1 ORDER BY x.bola LIMIT 1) AS repetida
    INTO b FROM jsonb_to_recordset(canonico->'sorteos') AS x(nro integer, bola integer);
  IF b.n > 90 THEN
    RETURN format('un juego tiene como mucho 90 bolas, y este %s', b.n);
  END IF;
  IF b.repetida IS NOT NULL THEN
    RETURN format('la bola %s sale más de una vez', b.repetida);
  END IF;
  IF b.nros < b.n THEN
    RETURN 'dos bolas tienen el mismo orden de salida';
  END IF;
  IF g.bgana > b.n THEN
    RETURN format('el zovev se confirmó con %s bolas, y el juego trae %s', g.bgana, b.n);
  END IF;

  SELECT sum(x.importe) FILTER (WHERE x.tipo = 'LINEA') AS linea, sum(x.importe) FILTER (WHERE x.tipo = 'ZOVEV') AS zovev
    INTO r FROM jsonb_to_recordset(canonico->'reclamos') AS x(tipo text, importe numeric);
  IF r.linea > g.linea THEN
    RETURN format('los reclamos de LINEA pagan %s, más que el premio de la línea (%s)', r.linea, g.linea);
  END IF;
  IF r.zovev > g.zovev THEN
    RETURN format('los reclamos de ZOVEV pagan %s, más que el premio del zovev (%s)', r.zovev, g.zovev);
  END IF;

  SELECT count(*) FILTER (WHERE x.tipo IS NULL OR x.tipo NOT IN ('APORTE', 'PAGO') OR x.id IS NULL) AS otros,
         count(*) FILTER (WHERE x.tipo = 'APORTE') AS aportes, count(*) FILTER (WHERE x.tipo = 'PAGO') AS pagos,
         count(*) - count(DISTINCT x.id) AS repetidos,
         coalesce(sum(x.importe) FILTER (WHERE x.tipo = 'APORTE'), 0) AS aporte
    INTO m FROM jsonb_to_recordset(coalesce(canonico->'bote', '[]')) AS x(id bigint, tipo text, importe numeric);
  IF m.otros > 0 THEN
    RETURN 'los movimientos del bote de un juego son su APORTE y su PAGO, cada uno con su número';
  END IF;
  IF m.aportes > 1 OR m.pagos > 1 THEN
    RETURN format('un juego hace un APORTE al bote y un PAGO como mucho, y este trae %s y %s', m.aportes, m.pagos);
  END IF;
  IF m.repetidos > 0 THEN
    RETURN 'dos movimientos del bote del juego tienen el mismo número';
  END IF;
  IF g.trec <> g.linea + g.zovev + g.caja + m.aporte THEN
    RETURN format('lo recaudado (%s) no es línea + zovev + caja + aporte al bote (%s + %s + %s + %s)',
                  g.trec, g.linea, g.zovev, g.caja, m.aporte);
  END IF;

  IF g.sesion IS NOT NULL THEN
    SELECT t.abierta, t.cerrada INTO s FROM sesiones t
    WHERE t.sala = p_sala AND t.origen = g.origen AND t.sesion = g.sesion;
    IF NOT FOUND THEN
      RETURN format('la sesión %s del juego no está en la central (se envía antes que sus juegos)', g.sesion);
    END IF;
    IF g.fin IS NULL THEN
      RETURN 'un juego de una sesión lleva su hora de fin';
    END IF;
    IF least(g.inicio, g.fin) < s.abierta - interval '1 hour' THEN
      RETURN format('el juego (%s) es de antes de que se abriera su sesión %s (%s)',
                    least(g.inicio, g.fin), g.sesion, s.abierta);
    END IF;
    IF g.fin > s.cerrada + interval '1 hour' THEN
      RETURN format('el juego termina (%s) después de cerrarse su sesión %s (%s)', g.fin, g.sesion, s.cerrada);
    END IF;
  END IF;
  RETURN NULL;
END
$$;
REVOKE ALL ON FUNCTION motivo_juego(name, jsonb) FROM PUBLIC;

-- A session closing at `cerrada`: why it cannot, when one of its games
-- stored already ends after it (give or take the hour of the clocks put
-- back); null otherwise.
CREATE OR REPLACE FUNCTION motivo_cierre(p_sala name, p_origen uuid, p_sesion integer, p_cerrada timestamp)
RETURNS text
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
  -- plpgsql, as it is made by the upgrades from stores whose games have no session yet.
  RETURN (SELECT format('la sesión se cierra (%s) antes de que termine su juego %s (%s)', p_cerrada, g.id_ju, g.fin)
          FROM juegos g
          WHERE g.sala = p_sala AND g.origen = p_origen AND g.sesion = p_sesion
            AND g.fin > p_cerrada + interval '1 hour'
          ORDER BY g.id_ju LIMIT 1);
END
$$;
REVOKE ALL ON FUNCTION motivo_cierre(name, uuid, integer, timestamp) FROM PUBLIC;

-- The words of the rule (a CHECK of comprobaciones.sql) a row broke, from
-- its comment; null for a constraint without one.
CREATE OR REPLACE FUNCTION regla_incumplida(p_restriccion text) RETURNS text
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
  SELECT d.description FROM pg_constraint c
  JOIN pg_description d ON d.objoid = c.oid AND d.classoid = 'pg_constraint'::regclass
  WHERE c.conname = p_restriccion AND c.connamespace = 'public'::regnamespace
  LIMIT 1
$$;
REVOKE ALL ON FUNCTION regla_incumplida(text) FROM PUBLIC;

-- A refused copy as the log keeps it: itself when it is small, else only
-- its size, so that a hall cannot fill the store by sending huge refusals.
CREATE OR REPLACE FUNCTION copia_registrada(copia jsonb) RETURNS jsonb
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, pg_temp
AS $$
  SELECT CASE WHEN octet_length(copia::text) <= 65536 THEN copia
              ELSE jsonb_build_object('bytes', octet_length(copia::text)) END
$$;
REVOKE ALL ON FUNCTION copia_registrada(jsonb) FROM PUBLIC;

-- A game refused (`motivo` null: another game is stored under its number;
-- else the rule it broke), logged once per different copy with when it came
-- first and last and how often. Five different copies of one game are kept;
-- those after them are only counted, in one row without a copy (`huella`
-- empty). The answer the hall is given: -1 or -2; with -2 the reason is
-- left in the setting zq.rechazo of the hall's session, for it to read.
CREATE OR REPLACE FUNCTION rechazar_juego(p_sala name, p_origen uuid, p_id integer, p_copia jsonb, p_motivo text)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
  v_huella text := md5(p_copia::text);
  v_copia jsonb := copia_registrada(p_copia);
  v_motivo text := p_motivo;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM rechazos x WHERE x.sala = p_sala AND x.origen = p_origen AND x.id_ju = p_id
                 AND x.huella = v_huella)
     AND (SELECT count(*) FROM rechazos x WHERE x.sala = p_sala AND x.origen = p_origen AND x.id_ju = p_id
          AND x.huella <> '') >= 5 THEN
    v_huella := '';
    v_copia := 'null';
    v_motivo := 'más copias distintas de este juego: solo se cuentan';
  END IF;
  INSERT INTO rechazos AS x(sala, origen, id_ju, huella, juego, motivo)
  VALUES (p_sala, p_origen, p_id, v_huella, v_copia, v_motivo)
  ON CONFLICT (sala, origen, id_ju, huella) DO UPDATE SET ultimo = now(), veces = x.veces + 1;
  IF p_motivo IS NULL THEN
    RETURN -1;
  END IF;
  PERFORM set_config('zq.rechazo', p_motivo, false);
  RETURN -2;
END
$$;
REVOKE ALL ON FUNCTION rechazar_juego(name, uuid, integer, jsonb, text) FROM PUBLIC;

-- A row of a session or of the bote's ledger refused, as rechazar_juego
-- does a game: -1 when another row is stored under its number (`motivo`
-- null), -2 with the rule it broke.
DO $$
BEGIN
  -- Version 3's, without the reason: made again with it below.
  IF to_regprocedure('rechazar_fila(name, uuid, text, bigint, jsonb)') IS NOT NULL THEN
    DROP FUNCTION rechazar_fila(name, uuid, text, bigint, jsonb);
  END IF;
END
$$;
CREATE OR REPLACE FUNCTION rechazar_fila(p_sala name, p_origen uuid, p_tabla text, p_clave bigint, p_fila jsonb,
                                         p_motivo text DEFAULT NULL)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
  v_huella text := md5(p_fila::text);
  v_fila jsonb := copia_registrada(p_fila);
  v_motivo text := p_motivo;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM rechazos_filas x WHERE x.sala = p_sala AND x.origen = p_origen AND x.tabla = p_tabla
                 AND x.clave = p_clave AND x.huella = v_huella)
     AND (SELECT count(*) FROM rechazos_filas x WHERE x.sala = p_sala AND x.origen = p_origen AND x.tabla = p_tabla
          AND x.clave = p_clave AND x.huella <> '') >= 5 THEN
    v_huella := '';
    v_fila := 'null';
    v_motivo := 'más copias distintas de esta fila: solo se cuentan';
  END IF;
  INSERT INTO rechazos_filas AS x(sala, origen, tabla, clave, huella, fila, motivo)
  VALUES (p_sala, p_origen, p_tabla, p_clave, v_huella, v_fila, v_motivo)
  ON CONFLICT (sala, origen, tabla, clave, huella) DO UPDATE SET ultimo = now(), veces = x.veces + 1;
  IF p_motivo IS NULL THEN
    RETURN -1;
  END IF;
  PERFORM set_config('zq.rechazo', p_motivo, false);
  RETURN -2;
END
$$;
REVOKE ALL ON FUNCTION rechazar_fila(name, uuid, text, bigint, jsonb, text) FROM PUBLIC;

-- The halls' way in for games: stores one whole game for the hall of the
-- session's login role, in the caller's one transaction (a call is one
-- statement). `version` is the version of the store the program writes for:
-- this one, or the two before it (2: no evening; 3: no typed text nor
-- payment of a claim), so that halls may change program one by one after
-- the office. A game of null only checks the version and that the office
-- registered the hall, as the program does when it connects.
--
-- Answers 1 when the game was stored; 0 when the same game was there
-- already (a copy sent again after its confirmation was lost, or sent by
-- the program before and again by this one: nothing changes); -1 when
-- another game is there under its number; -2 when the game breaks a rule of
-- the store (comprobaciones.sql, motivo_juego), its reason left for the
-- hall in the setting zq.rechazo. A refused game changes nothing and its
-- copy is logged in `rechazos`. The game's bote rows are its contribution
-- and payout (APORTE, PAGO); an adjustment goes through guardar_bote. A game
-- without its origin, number or date cannot be logged under them and
-- raises instead.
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
  v_antes text;
  v_origen uuid;
  v_id integer;
  v_fec date;
  v_motivo text;
  v_restriccion text;
  v_otro boolean := false;
BEGIN
  IF juego IS NULL THEN
    RETURN 0;
  END IF;
  v_origen := (juego->>'origen')::uuid;
  v_id := (juego->>'id_ju')::integer;
  IF v_origen IS NULL OR v_id IS NULL OR juego->>'fec' IS NULL THEN
    RAISE EXCEPTION 'al juego le falta su origen, su número o su fecha' USING ERRCODE = 'ZQ003';
  END IF;

  -- Everything read and written here is undone together when a rule is
  -- broken on the way, a row's CHECK among them: nothing half-written.
  BEGIN
    v_canonico := juego_canonico(juego);
    v_huella := md5(v_canonico::text);
    -- The game as the program before this one sent it, without the claims'
    -- typed text and payment.
    v_antes := md5(jsonb_set(v_canonico, '{reclamos}',
                             (SELECT coalesce(jsonb_agg(r - 'tecleado' - 'pagado' ORDER BY n), '[]')
                              FROM jsonb_array_elements(v_canonico->'reclamos') WITH ORDINALITY AS e(r, n)))::text);
    -- The same game again is no news, even one kept before the checks were.
    IF EXISTS (SELECT 1 FROM juegos g WHERE g.sala = v_sala AND g.origen = v_origen AND g.id_ju = v_id
               AND g.huella IN (v_huella, v_antes)) THEN
      RETURN 0;
    END IF;
    v_motivo := coalesce(motivo_envio(juego), motivo_juego(v_sala, v_canonico));
    IF v_motivo IS NULL THEN
      v_fec := (v_canonico->'juego'->>'fec')::date;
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
        INSERT INTO reclamos(sala, origen, id_ju, nro, tipo, bolas, momento, serie, carton, veredicto, respuesta, importe,
                             tecleado, pagado)
        SELECT v_sala, v_origen, v_id, r.nro, r.tipo, r.bolas, r.momento, r.serie, r.carton, r.veredicto, r.respuesta,
               r.importe, r.tecleado, r.pagado
        FROM jsonb_to_recordset(v_canonico->'reclamos') AS r(nro integer, tipo text, bolas integer, momento timestamp,
               serie integer, carton integer, veredicto text, respuesta text, importe numeric(12,2), tecleado text,
               pagado text);
        INSERT INTO ventas(sala, origen, id_ju, nro, serie, primero, ultimo)
        SELECT v_sala, v_origen, v_id, v.nro, v.serie, v.primero, v.ultimo
        FROM jsonb_to_recordset(v_canonico->'ventas') AS v(nro integer, serie integer, primero integer, ultimo integer);
        INSERT INTO bote_movimientos(sala, origen, id, momento, id_ju, tipo, importe, motivo)
        SELECT v_sala, v_origen, m.id, m.momento, v_id, m.tipo, m.importe, m.motivo
        FROM jsonb_to_recordset(coalesce(v_canonico->'bote', '[]')) AS m(id bigint, momento timestamp, tipo text,
               importe numeric(12,2), motivo text);
        RETURN 1;
      END IF;
      v_otro := true;
    END IF;
  EXCEPTION WHEN data_exception OR integrity_constraint_violation THEN
    GET STACKED DIAGNOSTICS v_motivo = MESSAGE_TEXT, v_restriccion = CONSTRAINT_NAME;
    -- The rule's own words, or ours for a value the store's types refused
    -- (an infinite amount), else the server's.
    BEGIN
      v_motivo := coalesce(regla_incumplida(v_restriccion), motivo_envio(juego), v_motivo);
    EXCEPTION WHEN data_exception THEN
      NULL;
    END;
  END;
  IF v_otro THEN
    RETURN rechazar_juego(v_sala, v_origen, v_id, v_canonico, NULL);
  END IF;
  RETURN rechazar_juego(v_sala, v_origen, v_id, juego, v_motivo);
END
$$;
REVOKE ALL ON FUNCTION guardar_juego(integer, jsonb) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION guardar_juego(integer, jsonb) TO zq_sala;
COMMENT ON FUNCTION guardar_juego(integer, jsonb) IS
  'The halls'' way in for games: stores a whole game for the hall of session_user, once, when it keeps every rule; a changed or broken copy is refused and logged.';

-- A hall's session (a JSON object: origen, sesion, abierta, cerrada,
-- operador), as guardar_juego does a game: 1 stored, 0 the same there
-- already, -1 another there, -2 a rule broken (sesiones' CHECKs; a closing
-- before one of its games ends), each refusal logged in `rechazos_filas`. A
-- session is sent while open and again once closed: its closing is the one
-- thing taken after it was stored, once, when the rest is the same.
CREATE OR REPLACE FUNCTION guardar_sesion(version integer, sesion jsonb) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
  v_sala name := sala_que_envia(version, 3);
  v_origen uuid;
  v_numero integer;
  v_motivo text;
  v_restriccion text;
  v_otra boolean := false;
  r record;
  s record;
BEGIN
  v_origen := (sesion->>'origen')::uuid;
  v_numero := (sesion->>'sesion')::integer;
  IF v_origen IS NULL OR v_numero IS NULL THEN
    RAISE EXCEPTION 'a la sesión le falta su origen o su número' USING ERRCODE = 'ZQ003';
  END IF;
  BEGIN
    SELECT * INTO r FROM jsonb_to_record(sesion) AS x(origen uuid, sesion integer, abierta timestamp,
                                                        cerrada timestamp, operador text);
    IF r.cerrada IS NOT NULL THEN
      v_motivo := motivo_cierre(v_sala, v_origen, v_numero, r.cerrada);
    END IF;
    IF v_motivo IS NULL THEN
      INSERT INTO sesiones(sala, origen, sesion, abierta, cerrada, operador)
      VALUES (v_sala, v_origen, v_numero, r.abierta, r.cerrada, r.operador)
      ON CONFLICT DO NOTHING;
      IF FOUND THEN
        RETURN 1;
      END IF;
      SELECT * INTO s FROM sesiones t WHERE t.sala = v_sala AND t.origen = v_origen AND t.sesion = v_numero;
      IF s.abierta IS NOT DISTINCT FROM r.abierta AND s.operador IS NOT DISTINCT FROM r.operador THEN
        IF s.cerrada IS NOT DISTINCT FROM r.cerrada THEN
          RETURN 0;
        END IF;
        IF s.cerrada IS NULL THEN
          UPDATE sesiones t SET cerrada = r.cerrada WHERE t.sala = v_sala AND t.origen = v_origen AND t.sesion = v_numero;
          RETURN 1;
        END IF;
      END IF;
      v_otra := true;
    END IF;
  EXCEPTION WHEN data_exception OR integrity_constraint_violation THEN
    GET STACKED DIAGNOSTICS v_motivo = MESSAGE_TEXT, v_restriccion = CONSTRAINT_NAME;
    v_motivo := coalesce(regla_incumplida(v_restriccion), v_motivo);
  END;
  IF v_otra THEN
    RETURN rechazar_fila(v_sala, v_origen, 'sesiones', v_numero, to_jsonb(r));
  END IF;
  RETURN rechazar_fila(v_sala, v_origen, 'sesiones', v_numero, sesion, v_motivo);
END
$$;
REVOKE ALL ON FUNCTION guardar_sesion(integer, jsonb) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION guardar_sesion(integer, jsonb) TO zq_sala;
COMMENT ON FUNCTION guardar_sesion(integer, jsonb) IS
  'The halls'' way in for sessions: stores one for the hall of session_user, and its closing once; a changed or broken copy is refused and logged.';

-- An adjustment of a hall's bote (a JSON object: origen, id, momento, id_ju
-- or null, tipo AJUSTE, importe, motivo), keyed by its row in the hall's
-- ledger: 1 stored, 0 the same there already, -1 another there, -2 a rule
-- broken (an amount not to the cent or of 0, no reason, another kind than
-- AJUSTE), each refusal logged in `rechazos_filas`. A game's own
-- contribution and payout come with the game.
CREATE OR REPLACE FUNCTION guardar_bote(version integer, movimiento jsonb) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
  v_sala name := sala_que_envia(version, 3);
  v_origen uuid;
  v_id bigint;
  v_motivo text;
  v_restriccion text;
  v_otro boolean := false;
  r record;
BEGIN
  v_origen := (movimiento->>'origen')::uuid;
  v_id := (movimiento->>'id')::bigint;
  IF v_origen IS NULL OR v_id IS NULL THEN
    RAISE EXCEPTION 'al movimiento del bote le falta su origen o su número' USING ERRCODE = 'ZQ003';
  END IF;
  BEGIN
    v_motivo := motivo_importe('el importe del ajuste', movimiento->'importe');
    IF v_motivo IS NULL THEN
      SELECT * INTO r FROM jsonb_to_record(movimiento) AS x(origen uuid, id bigint, momento timestamp, id_ju integer,
                                                             tipo text, importe numeric(12,2), motivo text);
      IF r.tipo IS DISTINCT FROM 'AJUSTE' THEN
        v_motivo := format('solo un AJUSTE del bote se envía sin su juego, y este es %s', coalesce(r.tipo, 'nulo'));
      END IF;
    END IF;
    IF v_motivo IS NULL THEN
      INSERT INTO bote_movimientos(sala, origen, id, momento, id_ju, tipo, importe, motivo)
      VALUES (v_sala, v_origen, v_id, r.momento, r.id_ju, r.tipo, r.importe, r.motivo)
      ON CONFLICT DO NOTHING;
      IF FOUND THEN
        RETURN 1;
      END IF;
      IF EXISTS (SELECT 1 FROM bote_movimientos m WHERE m.sala = v_sala AND m.origen = v_origen AND m.id = v_id
                 AND (m.momento, m.id_ju, m.tipo, m.importe, m.motivo) IS NOT DISTINCT FROM
                     (r.momento, r.id_ju, r.tipo, r.importe, r.motivo)) THEN
        RETURN 0;
      END IF;
      v_otro := true;
    END IF;
  EXCEPTION WHEN data_exception OR integrity_constraint_violation THEN
    GET STACKED DIAGNOSTICS v_motivo = MESSAGE_TEXT, v_restriccion = CONSTRAINT_NAME;
    v_motivo := coalesce(regla_incumplida(v_restriccion), v_motivo);
  END;
  IF v_otro THEN
    RETURN rechazar_fila(v_sala, v_origen, 'bote_movimientos', v_id, to_jsonb(r));
  END IF;
  RETURN rechazar_fila(v_sala, v_origen, 'bote_movimientos', v_id, movimiento, v_motivo);
END
$$;
REVOKE ALL ON FUNCTION guardar_bote(integer, jsonb) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION guardar_bote(integer, jsonb) TO zq_sala;
COMMENT ON FUNCTION guardar_bote(integer, jsonb) IS
  'The halls'' way in for adjustments of the bote: stores one for the hall of session_user, once; a changed or broken copy is refused and logged.';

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
-- hall's rows and sessions, the tables' sizes and row estimates, the locks
-- the other halls' sends hold (pg_locks) and how far the server's log of
-- writes has gone (the WAL position, which every hall's send moves). Closed
-- to everyone but reporting and the database's owner, in this database only.
-- PostgreSQL allows it only to a superuser; another owner gets a warning and
-- the catalogue stays as it is. What cannot be closed (the README's rights
-- section says what a hall learns from it): the server's transaction counter
-- (age(xid), txid_current()), a role's name from its number (::regrole) and
-- whether a role name exists (has_*_privilege); and in another database of
-- the server that a hall may connect to, all of the above.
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
      'pg_indexes', 'pg_sequences', 'pg_policies', 'pg_class', 'pg_locks'] LOOP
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
                    'pg_total_relation_size', 'pg_database_size', 'pg_relation_filenode', 'pg_relation_filepath',
                    'pg_lock_status', 'pg_blocking_pids', 'pg_safe_snapshot_blocking_pids', 'pg_current_wal_lsn',
                    'pg_current_wal_insert_lsn', 'pg_current_wal_flush_lsn', 'pg_control_checkpoint',
                    'pg_control_system', 'pg_control_init', 'pg_control_recovery'))
  LOOP
    EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', f);
    EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %s', f, readers);
  END LOOP;
END
$$;
