-- What version 4 of the central store added: every value a hall sends is
-- checked before it is kept, and the claims keep what was typed and whether
-- each card was paid. Read by schema.sql and upgrade-3-4.sql (psql's \ir),
-- after the tables exist.
--
-- A rule of one row is its table's own: a CHECK below, with the words the
-- hall is answered with in the constraint's comment (the functions of
-- acceso.sql read them when a row breaks it). A rule across rows (a game's
-- sum, its balls each once, its claims' shares, its one contribution and
-- payout, its session) is the functions' (motivo_juego and the others).
-- The CHECKs are made NOT VALID: a store brought up to date keeps every row
-- it had, those that break a rule included, and sets aside from the report
-- the games among them (`juegos_apartados`, upgrade-3-4.sql); a new store
-- validates them at once on its empty tables (schema.sql).
--
-- The ranges, those of the hall's program:
--  * Amounts to the cent. What a game collects and each prize: 0 to
--    9 999 999,99, the most the hall's set-up takes. The house share is what
--    the prizes and the bote leave: below 0 when the hall played fixed
--    prizes above the takings (asked first), so down to -19 999 999,98. A
--    claim's share: 0 to 9 999 999,99. The bote: a contribution above 0 and
--    at most what a game collects, a payout below 0, an adjustment other
--    than 0 with its reason; a payout or an adjustment up to 99 999 999,99.
--  * Dates from 2000-01-01 to 2099-12-31, times within those days. The
--    hall's times are its local clock, which goes back an hour when summer
--    time ends: a game's start and end, and a session's opening and closing,
--    are compared give or take an hour.
--  * At most 90 balls, each 1 to 90; cards 0 to 99 999; at most 1 000
--    claims and 1 000 sales a game (motivo_envio).
--  * Texts as long as the hall's program lets them be: a game's name 30
--    characters, an operator 40, a claim's typed text 40, a verdict 20, an
--    adjustment's reason 200.

-- The games stored before the central store checked what it is sent that
-- break one of its rules, with the first rule they break (upgrade-3-4.sql):
-- kept as they came, and left out of the report, which says how many it
-- left out. A game sent since is kept only when it keeps every rule, so it
-- is never here.
CREATE TABLE juegos_apartados (
  sala   name NOT NULL,
  origen uuid NOT NULL,
  id_ju  integer NOT NULL,
  motivo text NOT NULL,
  PRIMARY KEY (sala, origen, id_ju),
  FOREIGN KEY (sala, origen, id_ju) REFERENCES juegos
);
COMMENT ON TABLE juegos_apartados IS
  'Games stored before the store checked what it is sent that break a rule, and why; the report leaves them out.';

ALTER TABLE reclamos ADD COLUMN tecleado text, ADD COLUMN pagado text;

-- Why each copy was refused: null for a changed copy of a row stored
-- before, else the rule it broke.
ALTER TABLE rechazos ADD COLUMN motivo text;
ALTER TABLE rechazos_filas ADD COLUMN motivo text;

ALTER TABLE juegos
  ADD CONSTRAINT juegos_numero CHECK (id_ju >= 1) NOT VALID,
  ADD CONSTRAINT juegos_fecha CHECK (fec BETWEEN '2000-01-01' AND '2099-12-31') NOT VALID,
  ADD CONSTRAINT juegos_recaudado CHECK (trec IS NOT NULL AND trec BETWEEN 0 AND 9999999.99) NOT VALID,
  ADD CONSTRAINT juegos_premios CHECK (linea IS NOT NULL AND zovev IS NOT NULL
                                       AND linea BETWEEN 0 AND 9999999.99 AND zovev BETWEEN 0 AND 9999999.99) NOT VALID,
  ADD CONSTRAINT juegos_caja CHECK (caja IS NOT NULL AND caja BETWEEN -19999999.98 AND 9999999.99) NOT VALID,
  ADD CONSTRAINT juegos_cartones CHECK (cartones IS NOT NULL AND cartones BETWEEN 0 AND 99999) NOT VALID,
  ADD CONSTRAINT juegos_bolas CHECK (bolas IS NOT NULL AND lgana IS NOT NULL AND bgana IS NOT NULL
                                     AND bolas BETWEEN 0 AND 90 AND lgana BETWEEN 0 AND bolas
                                     AND bgana BETWEEN 0 AND bolas) NOT VALID,
  ADD CONSTRAINT juegos_sesion CHECK (sesion >= 1) NOT VALID,
  ADD CONSTRAINT juegos_nombre CHECK (char_length(nombre) <= 30) NOT VALID,
  ADD CONSTRAINT juegos_horas CHECK ((inicio IS NULL OR inicio >= '2000-01-01' AND inicio < '2100-01-01')
                                     AND (fin IS NULL OR fin >= '2000-01-01' AND fin < '2100-01-01')
                                     AND (inicio IS NULL OR fin IS NULL OR inicio <= fin + interval '1 hour')) NOT VALID;
COMMENT ON CONSTRAINT juegos_numero ON juegos IS 'el número del juego es 1 o más';
COMMENT ON CONSTRAINT juegos_fecha ON juegos IS 'la fecha del juego no está entre el 01/01/2000 y el 31/12/2099';
COMMENT ON CONSTRAINT juegos_recaudado ON juegos IS 'lo recaudado falta o no está entre 0 y 9.999.999,99';
COMMENT ON CONSTRAINT juegos_premios ON juegos IS 'un premio (línea o zovev) falta o no está entre 0 y 9.999.999,99';
COMMENT ON CONSTRAINT juegos_caja ON juegos IS 'la caja falta o no está entre -19.999.999,98 y 9.999.999,99';
COMMENT ON CONSTRAINT juegos_cartones ON juegos IS 'los cartones faltan o no están entre 0 y 99.999';
COMMENT ON CONSTRAINT juegos_bolas ON juegos IS
  'las bolas del juego (como mucho 90) o las de la línea o del zovev (dentro de ellas) faltan o no cuadran';
COMMENT ON CONSTRAINT juegos_sesion ON juegos IS 'el número de la sesión es 1 o más';
COMMENT ON CONSTRAINT juegos_nombre ON juegos IS 'el nombre del juego tiene más de 30 caracteres';
COMMENT ON CONSTRAINT juegos_horas ON juegos IS
  'la hora de inicio o de fin del juego no está entre 2000 y 2099, o el juego empieza después de terminar';

ALTER TABLE sorteos
  ADD CONSTRAINT sorteos_bola CHECK (nro BETWEEN 1 AND 90 AND bola BETWEEN 1 AND 90) NOT VALID;
COMMENT ON CONSTRAINT sorteos_bola ON sorteos IS 'una bola o su orden de salida no está entre 1 y 90';

ALTER TABLE reclamos
  ADD CONSTRAINT reclamos_tipo CHECK (tipo IS NOT NULL AND tipo IN ('LINEA', 'ZOVEV')) NOT VALID,
  ADD CONSTRAINT reclamos_respuesta CHECK ((respuesta IS NULL OR respuesta IN ('SI', 'NO'))
                                           AND (pagado IS NULL OR pagado IN ('SI', 'NO'))) NOT VALID,
  ADD CONSTRAINT reclamos_textos CHECK (char_length(veredicto) <= 20 AND char_length(tecleado) <= 40) NOT VALID,
  ADD CONSTRAINT reclamos_importe CHECK (importe BETWEEN 0 AND 9999999.99) NOT VALID,
  ADD CONSTRAINT reclamos_carton CHECK (nro >= 1 AND bolas BETWEEN 0 AND 90 AND serie >= 1 AND carton >= 1
                                        AND momento >= '2000-01-01' AND momento < '2100-01-01') NOT VALID;
COMMENT ON CONSTRAINT reclamos_tipo ON reclamos IS 'un reclamo es de LINEA o de ZOVEV';
COMMENT ON CONSTRAINT reclamos_respuesta ON reclamos IS 'la respuesta a un reclamo, o si se pagó, es SI o NO';
COMMENT ON CONSTRAINT reclamos_textos ON reclamos IS
  'lo tecleado en un reclamo pasa de 40 caracteres, o su veredicto de 20';
COMMENT ON CONSTRAINT reclamos_importe ON reclamos IS 'la parte de un premio pagada a un cartón no está entre 0 y 9.999.999,99';
COMMENT ON CONSTRAINT reclamos_carton ON reclamos IS
  'un reclamo tiene su número, su serie y su cartón de 1 en adelante, sus bolas de 0 a 90 y su hora entre 2000 y 2099';

ALTER TABLE ventas
  ADD CONSTRAINT ventas_rango CHECK (nro >= 1 AND serie IS NOT NULL AND serie >= 1 AND primero IS NOT NULL
                                     AND primero >= 1 AND ultimo IS NOT NULL AND ultimo >= primero) NOT VALID;
COMMENT ON CONSTRAINT ventas_rango ON ventas IS 'una venta es de una serie y de un cartón a otro igual o posterior, de 1 en adelante';

ALTER TABLE bote_movimientos
  ADD CONSTRAINT bote_aporte CHECK (tipo <> 'APORTE' OR importe > 0 AND importe <= 9999999.99) NOT VALID,
  ADD CONSTRAINT bote_pago CHECK (tipo <> 'PAGO' OR importe < 0 AND importe >= -99999999.99) NOT VALID,
  ADD CONSTRAINT bote_ajuste CHECK (tipo <> 'AJUSTE' OR importe <> 0 AND importe BETWEEN -99999999.99 AND 99999999.99)
    NOT VALID,
  ADD CONSTRAINT bote_motivo CHECK ((tipo <> 'AJUSTE' OR coalesce(btrim(motivo), '') <> '')
                                    AND char_length(motivo) <= 200) NOT VALID,
  ADD CONSTRAINT bote_numero CHECK (id >= 1 AND id_ju >= 1
                                    AND momento >= '2000-01-01' AND momento < '2100-01-01') NOT VALID;
COMMENT ON CONSTRAINT bote_aporte ON bote_movimientos IS 'un APORTE al bote es de más de 0 y hasta 9.999.999,99';
COMMENT ON CONSTRAINT bote_pago ON bote_movimientos IS 'un PAGO del bote es de menos de 0 y hasta -99.999.999,99';
COMMENT ON CONSTRAINT bote_ajuste ON bote_movimientos IS
  'un AJUSTE del bote es distinto de 0 y está entre -99.999.999,99 y 99.999.999,99';
COMMENT ON CONSTRAINT bote_motivo ON bote_movimientos IS 'un AJUSTE del bote lleva su motivo, de 200 caracteres como mucho';
COMMENT ON CONSTRAINT bote_numero ON bote_movimientos IS
  'un movimiento del bote tiene su número y el de su juego de 1 en adelante, y su hora entre 2000 y 2099';

ALTER TABLE sesiones
  ADD CONSTRAINT sesiones_numero CHECK (sesion >= 1) NOT VALID,
  ADD CONSTRAINT sesiones_horas CHECK (abierta IS NOT NULL AND abierta >= '2000-01-01' AND abierta < '2100-01-01'
                                       AND cerrada < '2100-01-01') NOT VALID,
  ADD CONSTRAINT sesiones_cierre CHECK (cerrada >= abierta - interval '1 hour') NOT VALID,
  ADD CONSTRAINT sesiones_operador CHECK (char_length(operador) <= 40) NOT VALID;
COMMENT ON CONSTRAINT sesiones_numero ON sesiones IS 'el número de la sesión es 1 o más';
COMMENT ON CONSTRAINT sesiones_horas ON sesiones IS
  'la sesión no tiene su hora de apertura, o su apertura o su cierre no está entre 2000 y 2099';
COMMENT ON CONSTRAINT sesiones_cierre ON sesiones IS 'la sesión se cierra antes de abrirse';
COMMENT ON CONSTRAINT sesiones_operador ON sesiones IS 'el nombre del operador tiene más de 40 caracteres';
