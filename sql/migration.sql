-- The data migration of a version-1 database that the upgrade runs
-- (sql/upgrade.sql): procedures it calls. Part of every schema, so that a
-- new database and an upgraded one hold the same procedures.

SET TERM ^ ;

/* A version-1 database holds one set of configuration entries for every
   device; version 2 holds one set per group. The set is parked under group
   -1, copied to every group and removed; with no group it is only removed. */
CREATE OR ALTER PROCEDURE KOPIUJ_KONFIGURACJE
AS
  DECLARE VARIABLE V_GRUPA INTEGER;
BEGIN
  UPDATE KONFIGURACJA SET KON_GRUPA = -1;
  FOR SELECT GRUPA_ID FROM GRUPA INTO :V_GRUPA DO
    INSERT INTO KONFIGURACJA (KON_POLE, KON_WARTOSC, KON_KTOREK, KON_GRUPA)
      SELECT KON_POLE, KON_WARTOSC, KON_KTOREK, :V_GRUPA
      FROM KONFIGURACJA WHERE KON_GRUPA = -1;
  DELETE FROM KONFIGURACJA WHERE KON_GRUPA = -1;
END^

SET TERM ; ^
