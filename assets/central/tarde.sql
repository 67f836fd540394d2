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
