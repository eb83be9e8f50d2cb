-- Rows every new database starts with: the schema version and the one row
-- of installation data (filled in by the user in the program).

INSERT INTO WERSJA (NAZWA, NUMER) VALUES ('TORMIC', 2);
INSERT INTO KONFIG (C_NAZWA, C_LOKALIZACJA, C_FIRMA, C_VERSJA) VALUES ('', '', '', '2.1');
