-- Brings a central store of version 2 up to version 3, in one transaction:
--   psql -v ON_ERROR_STOP=1 -1 -d zq -f upgrade-2-3.sql
-- run by a superuser (the catalogue part needs one; see acceso.sql), and
-- then at once upgrade-3-4.sql (the functions made here are already those
-- of version 4, which need its tables). A store of version 1 is first
-- brought to version 2 by upgrade-1-2.sql.
--
-- Version 3 keeps a hall's evening: each game's session, name, start and
-- end, each paid card's share (`reclamos.importe`), the hall's sessions and
-- its bote's ledger (tarde.sql). Every game stays as it was, with none of
-- it. A game sent before the upgrade and sent again after (its confirmation
-- lost) is the same game, not a changed copy: its content reads as before
-- when it carries nothing of the evening (juego_canonico). Halls of the
-- program before go on sending their games meanwhile; a hall of the new
-- program waits, its games kept in the hall, until the store is upgraded.

DO $$
BEGIN
  IF (SELECT version FROM esquema) IS DISTINCT FROM 2 THEN
    RAISE EXCEPTION 'esta central no es de la versión 2 (es de la %)', (SELECT version FROM esquema);
  END IF;
END
$$;

ALTER TABLE juegos
  ADD COLUMN sesion integer,
  ADD COLUMN nombre text,
  ADD COLUMN inicio timestamp,
  ADD COLUMN fin timestamp;
ALTER TABLE reclamos ADD COLUMN importe numeric(12,2);

\ir tarde.sql

\ir acceso.sql

UPDATE esquema SET version = 3;
