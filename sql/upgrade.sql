-- The data migration from schema version 1 to 2, run by the upgrade after
-- every definition of the schema is in place. It runs in one transaction
-- together with the version row, so it is done exactly once: a migration
-- that fails leaves no row of it, and a database whose version row says 2
-- is never upgraded again. Not part of create.list.

-- Flags that version 1 did not have.
UPDATE INFO SET I_INCYDENT = 'N', I_WYPOZYCZENIOWY = 'N';
UPDATE KARTA SET K_IMPORT = 0;

-- Version 1 had one set of system-event texts, that of the recorders with
-- programmed points (group type 2); the adapters (1), collectors (3) and
-- recorders reading any points (4) start from a copy of it.
UPDATE INFO SET I_GRUPA = 2 WHERE I_WERSJA = 0;
INSERT INTO INFO (I_KODKARTY, I_NAZWAKARTY, I_LLAS, I_KASOWANIE, I_WERSJA, I_PERSONAL, I_GRUPA,
                  I_OBCHODOWY, I_HARMONOGRAM, I_INICJUJACY, I_INCYDENT, I_WYPOZYCZENIOWY)
  SELECT I_KODKARTY, I_NAZWAKARTY, I_LLAS, I_KASOWANIE, I_WERSJA, I_PERSONAL, T.TYP,
         I_OBCHODOWY, I_HARMONOGRAM, I_INICJUJACY, I_INCYDENT, I_WYPOZYCZENIOWY
  FROM INFO
  CROSS JOIN (SELECT 1 AS TYP FROM RDB$DATABASE
              UNION ALL SELECT 3 FROM RDB$DATABASE
              UNION ALL SELECT 4 FROM RDB$DATABASE) T
  WHERE I_WERSJA = 0 AND I_GRUPA = 2;

-- One set of configuration entries per group.
EXECUTE PROCEDURE KOPIUJ_KONFIGURACJE;

-- The version row: the upgrade is complete.
DELETE FROM WERSJA;
INSERT INTO WERSJA (NAZWA, NUMER) VALUES ('TORMIC', 2);
