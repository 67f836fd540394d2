-- Brings a central store of version 1 up to version 2, in one transaction:
--   psql -v ON_ERROR_STOP=1 -1 -d zq -f upgrade-1-2.sql
-- and then at once to version 3 and 4 with upgrade-2-3.sql and
-- upgrade-3-4.sql (the functions made here are already those of version 4,
-- which need their tables). Run by a
-- superuser (the catalogue part needs one; see acceso.sql), with the halls'
-- programs stopped or not: a hall of the old program is refused until it
-- runs the new one, and its games wait in the hall meanwhile.
--
-- Version 1 knew a hall by a UUID its program chose, with the role it sent
-- under beside it; version 2 knows it by its login role alone. Every game
-- stays, under the role that sent it, its UUID kept as `origen`. Each role
-- becomes one hall named as its latest identity was; a name two roles share
-- is told apart by the role in brackets (the office renames with
-- zovev-central sala alta). Halls lose every privilege on the tables and
-- keep the one function of acceso.sql.

DO $$
BEGIN
  IF (SELECT version FROM esquema) IS DISTINCT FROM 1 THEN
    RAISE EXCEPTION 'esta central no es de la versión 1 (es de la %)', (SELECT version FROM esquema);
  END IF;
END
$$;

-- The old ways in: row security, and the halls' privileges on the tables.
DO $$
DECLARE
  t text;
  p record;
BEGIN
  FOREACH t IN ARRAY ARRAY['salas', 'juegos', 'sorteos', 'reclamos', 'ventas'] LOOP
    FOR p IN SELECT policyname FROM pg_policies WHERE schemaname = 'public' AND tablename = t LOOP
      EXECUTE format('DROP POLICY %I ON %I', p.policyname, t);
    END LOOP;
    EXECUTE format('ALTER TABLE %I DISABLE ROW LEVEL SECURITY', t);
    EXECUTE format('REVOKE ALL ON %I FROM zq_sala', t);
  END LOOP;
  REVOKE ALL ON esquema FROM zq_sala;
END
$$;
REVOKE CREATE ON SCHEMA public FROM PUBLIC;

-- The keys: every foreign key, then every primary key, made again below.
DO $$
DECLARE
  c record;
BEGIN
  FOR c IN SELECT conrelid::regclass AS tabla, conname FROM pg_constraint
           WHERE contype = 'f' AND conparentid = 0
             AND conrelid IN ('juegos'::regclass, 'sorteos'::regclass, 'reclamos'::regclass, 'ventas'::regclass) LOOP
    EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', c.tabla, c.conname);
  END LOOP;
  FOR c IN SELECT conrelid::regclass AS tabla, conname FROM pg_constraint
           WHERE contype = 'p' AND conparentid = 0
             AND conrelid IN ('salas'::regclass, 'juegos'::regclass, 'sorteos'::regclass, 'reclamos'::regclass,
                              'ventas'::regclass) LOOP
    EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', c.tabla, c.conname);
  END LOOP;
END
$$;

-- The halls of version 1 as they were, then one row per role.
ALTER TABLE salas RENAME TO salas_1;
DROP INDEX IF EXISTS salas_rol;
CREATE TABLE salas (
  rol    name PRIMARY KEY,
  nombre text NOT NULL UNIQUE CHECK (btrim(nombre) <> ''),
  alta   timestamptz NOT NULL DEFAULT now(),
  baja   timestamptz
);
COMMENT ON TABLE salas IS 'The halls the office registered, keyed by login role; halls neither read nor write it.';
INSERT INTO salas(rol, nombre, alta)
SELECT rol,
       CASE WHEN count(*) OVER (PARTITION BY nombre) > 1 THEN nombre || ' (' || rol || ')' ELSE nombre END,
       alta
FROM (SELECT DISTINCT ON (rol) rol, nombre, (SELECT min(o.alta) FROM salas_1 o WHERE o.rol = s.rol) AS alta
      FROM salas_1 s ORDER BY rol, s.alta DESC) ultima;

-- Each table: its UUID becomes `origen`, the role beside it becomes `sala`.
DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['juegos', 'sorteos', 'reclamos', 'ventas'] LOOP
    EXECUTE format('ALTER TABLE %I RENAME COLUMN sala TO origen', t);
    EXECUTE format('ALTER TABLE %I ADD COLUMN sala name', t);
    EXECUTE format('UPDATE %I x SET sala = o.rol FROM salas_1 o WHERE o.sala = x.origen', t);
    EXECUTE format('ALTER TABLE %I ALTER COLUMN sala SET NOT NULL', t);
  END LOOP;
END
$$;
DROP TABLE salas_1;

ALTER TABLE juegos ADD PRIMARY KEY (sala, origen, id_ju);
ALTER TABLE juegos ADD FOREIGN KEY (sala) REFERENCES salas;
ALTER TABLE sorteos ADD PRIMARY KEY (sala, origen, id_ju, fec, nro);
ALTER TABLE sorteos ADD FOREIGN KEY (sala, origen, id_ju) REFERENCES juegos;
ALTER TABLE reclamos ADD PRIMARY KEY (sala, origen, id_ju, nro);
ALTER TABLE reclamos ADD FOREIGN KEY (sala, origen, id_ju) REFERENCES juegos;
ALTER TABLE ventas ADD PRIMARY KEY (sala, origen, id_ju, nro);
ALTER TABLE ventas ADD FOREIGN KEY (sala, origen, id_ju) REFERENCES juegos;
DROP INDEX IF EXISTS juegos_sala_fec;
CREATE INDEX juegos_sala_fec ON juegos(sala, fec);
COMMENT ON TABLE juegos IS 'Finished games; written only by guardar_juego, once per game.';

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

\ir acceso.sql

-- Every game's content, as guardar_juego would have stored it: a game sent
-- again by a hall whose confirmation was lost is then told from a changed one.
ALTER TABLE juegos ADD COLUMN huella text;
UPDATE juegos j SET huella = md5(juego_canonico(jsonb_build_object(
    'origen', j.origen, 'id_ju', j.id_ju, 'fec', j.fec, 'cartones', j.cartones, 'bolas', j.bolas,
    'linea', j.linea, 'zovev', j.zovev, 'caja', j.caja, 'trec', j.trec, 'lgana', j.lgana, 'bgana', j.bgana,
    'sorteos', (SELECT coalesce(jsonb_agg(jsonb_build_object('nro', s.nro, 'bola', s.bola)), '[]') FROM sorteos s
                WHERE s.sala = j.sala AND s.origen = j.origen AND s.id_ju = j.id_ju),
    'reclamos', (SELECT coalesce(jsonb_agg(to_jsonb(r) - 'sala' - 'origen' - 'id_ju'), '[]') FROM reclamos r
                 WHERE r.sala = j.sala AND r.origen = j.origen AND r.id_ju = j.id_ju),
    'ventas', (SELECT coalesce(jsonb_agg(to_jsonb(v) - 'sala' - 'origen' - 'id_ju'), '[]') FROM ventas v
               WHERE v.sala = j.sala AND v.origen = j.origen AND v.id_ju = j.id_ju)))::text);
ALTER TABLE juegos ALTER COLUMN huella SET NOT NULL;

UPDATE esquema SET version = 2;
