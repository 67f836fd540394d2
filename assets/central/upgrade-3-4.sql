-- Brings a central store of version 3 up to version 4, in one transaction:
--   psql -v ON_ERROR_STOP=1 -1 -d zq -f upgrade-3-4.sql
-- run by a superuser (the catalogue part needs one; see acceso.sql). A store
-- of an earlier version goes first through upgrade-1-2.sql and
-- upgrade-2-3.sql, then at once through this one.
--
-- Version 4 believes nothing it is sent: every value is checked before it
-- is kept (comprobaciones.sql, acceso.sql), and the claims keep what was
-- typed and whether each card was paid. Every row stored before stays as it
-- came, whatever it holds: the tables' new rules are made NOT VALID, so
-- that they judge what comes from now on and no row has to go. The games
-- among those rows that break a rule (of their own rows or across them, as
-- a game sent now is judged) are set aside with the reason in
-- `juegos_apartados`: the report leaves them out and says how many it left.
-- This reads every game once. A game sent again after the upgrade (its
-- confirmation lost) is the same game, by the hall's program before this
-- one or by this one. Halls of the program before go on sending meanwhile;
-- a hall of the new program waits, its games kept in the hall, until the
-- store is upgraded.

DO $$
BEGIN
  IF (SELECT version FROM esquema) IS DISTINCT FROM 3 THEN
    RAISE EXCEPTION 'esta central no es de la versión 3 (es de la %)', (SELECT version FROM esquema);
  END IF;
END
$$;

\ir comprobaciones.sql

\ir acceso.sql

-- A stored game as motivo_juego reads a game sent: what its rules across
-- rows look at. Only for this upgrade.
CREATE FUNCTION pg_temp.juego_guardado(j juegos) RETURNS jsonb
LANGUAGE sql STABLE
AS $$
  SELECT jsonb_build_object(
    'juego', jsonb_build_object('origen', j.origen, 'linea', j.linea, 'zovev', j.zovev, 'caja', j.caja, 'trec', j.trec,
                                'bgana', j.bgana, 'sesion', j.sesion, 'inicio', j.inicio, 'fin', j.fin),
    'sorteos', (SELECT coalesce(jsonb_agg(jsonb_build_object('nro', s.nro, 'bola', s.bola)), '[]') FROM sorteos s
                WHERE s.sala = j.sala AND s.origen = j.origen AND s.id_ju = j.id_ju AND s.fec = j.fec),
    'reclamos', (SELECT coalesce(jsonb_agg(jsonb_build_object('tipo', r.tipo, 'importe', r.importe)), '[]')
                 FROM reclamos r WHERE r.sala = j.sala AND r.origen = j.origen AND r.id_ju = j.id_ju),
    'bote', (SELECT coalesce(jsonb_agg(jsonb_build_object('id', m.id, 'tipo', m.tipo, 'importe', m.importe)), '[]')
             FROM bote_movimientos m WHERE m.sala = j.sala AND m.origen = j.origen AND m.id_ju = j.id_ju
             AND m.tipo <> 'AJUSTE'))
$$;

-- The games set aside: first those with a row that breaks its table's rule
-- (the rule's own words), then, of the others, those that break a rule
-- across their rows. An adjustment of the bote is no game's takings and
-- sets no game aside; sessions are no game's either.
DO $$
DECLARE
  c record;
BEGIN
  FOR c IN SELECT con.conrelid::regclass AS tabla, pg_get_expr(con.conbin, con.conrelid) AS regla,
                  obj_description(con.oid, 'pg_constraint') AS motivo
           FROM pg_constraint con
           WHERE con.contype = 'c' AND NOT con.convalidated AND con.conislocal
             AND con.conrelid IN ('juegos'::regclass, 'sorteos'::regclass, 'reclamos'::regclass, 'ventas'::regclass,
                                  'bote_movimientos'::regclass)
           ORDER BY con.conrelid::regclass::text, con.conname
  LOOP
    EXECUTE format('INSERT INTO juegos_apartados(sala, origen, id_ju, motivo) '
                   'SELECT DISTINCT sala, origen, id_ju, %L FROM %s WHERE %s NOT (%s) ON CONFLICT DO NOTHING',
                   c.motivo, c.tabla,
                   CASE WHEN c.tabla = 'bote_movimientos'::regclass THEN 'tipo <> ''AJUSTE'' AND (sala, origen, id_ju) IN (SELECT sala, origen, id_ju FROM juegos) AND'
                        ELSE '' END,
                   c.regla);
  END LOOP;
END
$$;
INSERT INTO juegos_apartados(sala, origen, id_ju, motivo)
SELECT x.sala, x.origen, x.id_ju, x.motivo
FROM (SELECT g.sala, g.origen, g.id_ju, motivo_juego(g.sala, pg_temp.juego_guardado(g)) AS motivo
      FROM juegos g
      WHERE NOT EXISTS (SELECT 1 FROM juegos_apartados a WHERE a.sala = g.sala AND a.origen = g.origen
                        AND a.id_ju = g.id_ju)) x
WHERE x.motivo IS NOT NULL;

UPDATE esquema SET version = 4;
