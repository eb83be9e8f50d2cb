/* Patrol schedule checks: readings of round points are paired into rounds
   and every round is compared with its schedule.

   A round starts with a reading of a round point with indicator 0 and ends
   with the next reading on the same device of a round point of the same
   schedule number with indicator 1; the readings of the device whose
   KARTA_ID lies strictly between the two are inside the round.

   Moments are K_DATAZDARZENIA + K_CZASZDARZENIA. Differences of moments are
   in days; times 1440 they become minutes, rounded to whole minutes when
   stored into an integer.

   Schedules 1 to 16 are device slots: they use the group tolerance and have
   no interval between rounds. Schedules above 16 use their own interval,
   tolerance and per-element tolerances.

   Day of the month, weekday (0 Sunday), month steps, null as 0, absolute
   value and trimming are the server's built-in EXTRACT, DATEADD, COALESCE,
   ABS and TRIM: they give what the tbudf functions give, and an external
   function costs a pair of signal-mask system calls on every call, which a
   month's check would make millions of times. */

SET TERM ^ ;

/* The readings of point IPUNKT by the devices of group IGRUPA with moments
   from IOD to IDO (both included), in time order; with IWSKAZNIK given,
   only the readings with that indicator, newest first. The period is read
   day by day (its first day from its start time, the days between, its
   last day up to its end time), each part walked along a (point, date,
   time) index, which the server takes even without index statistics,
   unlike a condition on the moment itself; walked in order, a caller that
   needs one reading stops at the first, whichever group's readings the
   index holds first. Walks are bounded inclusively: the server does not
   stop an index walk at a strict bound. */
CREATE OR ALTER PROCEDURE ODCZYTY_PUNKTU (
  IPUNKT INTEGER,
  IGRUPA INTEGER,
  IOD TIMESTAMP,
  IDO TIMESTAMP,
  IWSKAZNIK INTEGER = NULL)
RETURNS (
  KARTA_ID INTEGER,
  K_CZYTNIK INTEGER,
  K_WSKAZNIK INTEGER,
  CHWILA TIMESTAMP)
AS
  DECLARE VARIABLE V_D1 DATE;
  DECLARE VARIABLE V_T1 TIME;
  DECLARE VARIABLE V_T1_DO TIME;
  DECLARE VARIABLE V_D2 DATE;
  DECLARE VARIABLE V_T2 TIME;
  DECLARE VARIABLE V_T2_OD TIME;
BEGIN
  V_D1 = CAST(IOD AS DATE);
  V_T1 = CAST(IOD AS TIME);
  V_D2 = CAST(IDO AS DATE);
  V_T2 = CAST(IDO AS TIME);
  IF (V_D1 > V_D2) THEN
    EXIT;
  V_T1_DO = IIF(V_D1 = V_D2, V_T2, TIME '23:59:59.9999');
  V_T2_OD = IIF(V_D1 = V_D2, V_T1, TIME '00:00:00');

  IF (IWSKAZNIK IS NULL) THEN
  BEGIN
    FOR SELECT K.KARTA_ID, K.K_CZYTNIK, K.K_WSKAZNIK, K.K_DATAZDARZENIA + K.K_CZASZDARZENIA
        FROM KARTA K
        WHERE K.K_KODKARTY = :IPUNKT AND K.K_DATAZDARZENIA = :V_D1
          AND K.K_CZASZDARZENIA BETWEEN :V_T1 AND :V_T1_DO
          AND EXISTS (SELECT 1 FROM GRUPA_SZCZ G
                      WHERE G.GS_CZYTNIK = K.K_CZYTNIK AND G.GS_GRUPA = :IGRUPA)
        ORDER BY K.K_KODKARTY, K.K_DATAZDARZENIA, K.K_CZASZDARZENIA
        INTO :KARTA_ID, :K_CZYTNIK, :K_WSKAZNIK, :CHWILA
    DO
      SUSPEND;
    IF (V_D1 = V_D2) THEN
      EXIT;
    FOR SELECT K.KARTA_ID, K.K_CZYTNIK, K.K_WSKAZNIK, K.K_DATAZDARZENIA + K.K_CZASZDARZENIA
        FROM KARTA K
        WHERE K.K_KODKARTY = :IPUNKT AND K.K_DATAZDARZENIA BETWEEN :V_D1 + 1 AND :V_D2 - 1
          AND EXISTS (SELECT 1 FROM GRUPA_SZCZ G
                      WHERE G.GS_CZYTNIK = K.K_CZYTNIK AND G.GS_GRUPA = :IGRUPA)
        ORDER BY K.K_KODKARTY, K.K_DATAZDARZENIA, K.K_CZASZDARZENIA
        INTO :KARTA_ID, :K_CZYTNIK, :K_WSKAZNIK, :CHWILA
    DO
      SUSPEND;
    FOR SELECT K.KARTA_ID, K.K_CZYTNIK, K.K_WSKAZNIK, K.K_DATAZDARZENIA + K.K_CZASZDARZENIA
        FROM KARTA K
        WHERE K.K_KODKARTY = :IPUNKT AND K.K_DATAZDARZENIA = :V_D2
          AND K.K_CZASZDARZENIA <= :V_T2
          AND EXISTS (SELECT 1 FROM GRUPA_SZCZ G
                      WHERE G.GS_CZYTNIK = K.K_CZYTNIK AND G.GS_GRUPA = :IGRUPA)
        ORDER BY K.K_KODKARTY, K.K_DATAZDARZENIA, K.K_CZASZDARZENIA
        INTO :KARTA_ID, :K_CZYTNIK, :K_WSKAZNIK, :CHWILA
    DO
      SUSPEND;
    EXIT;
  END

  /* One indicator: along the (indicator, point, date, time) index, newest
     first, the last day first. */
  K_WSKAZNIK = IWSKAZNIK;
  FOR SELECT K.KARTA_ID, K.K_CZYTNIK, K.K_DATAZDARZENIA + K.K_CZASZDARZENIA
      FROM KARTA K
      WHERE K.K_WSKAZNIK = :IWSKAZNIK AND K.K_KODKARTY = :IPUNKT AND K.K_DATAZDARZENIA = :V_D2
        AND K.K_CZASZDARZENIA BETWEEN :V_T2_OD AND :V_T2
        AND EXISTS (SELECT 1 FROM GRUPA_SZCZ G
                    WHERE G.GS_CZYTNIK = K.K_CZYTNIK AND G.GS_GRUPA = :IGRUPA)
      PLAN (K ORDER KARTA_WSK_KOD_DATA_DESC)
      ORDER BY K.K_WSKAZNIK DESC, K.K_KODKARTY DESC, K.K_DATAZDARZENIA DESC,
               K.K_CZASZDARZENIA DESC
      INTO :KARTA_ID, :K_CZYTNIK, :CHWILA
  DO
    SUSPEND;
  IF (V_D1 = V_D2) THEN
    EXIT;
  FOR SELECT K.KARTA_ID, K.K_CZYTNIK, K.K_DATAZDARZENIA + K.K_CZASZDARZENIA
      FROM KARTA K
      WHERE K.K_WSKAZNIK = :IWSKAZNIK AND K.K_KODKARTY = :IPUNKT
        AND K.K_DATAZDARZENIA BETWEEN :V_D1 + 1 AND :V_D2 - 1
        AND EXISTS (SELECT 1 FROM GRUPA_SZCZ G
                    WHERE G.GS_CZYTNIK = K.K_CZYTNIK AND G.GS_GRUPA = :IGRUPA)
      PLAN (K ORDER KARTA_WSK_KOD_DATA_DESC)
      ORDER BY K.K_WSKAZNIK DESC, K.K_KODKARTY DESC, K.K_DATAZDARZENIA DESC,
               K.K_CZASZDARZENIA DESC
      INTO :KARTA_ID, :K_CZYTNIK, :CHWILA
  DO
    SUSPEND;
  FOR SELECT K.KARTA_ID, K.K_CZYTNIK, K.K_DATAZDARZENIA + K.K_CZASZDARZENIA
      FROM KARTA K
      WHERE K.K_WSKAZNIK = :IWSKAZNIK AND K.K_KODKARTY = :IPUNKT AND K.K_DATAZDARZENIA = :V_D1
        AND K.K_CZASZDARZENIA >= :V_T1
        AND EXISTS (SELECT 1 FROM GRUPA_SZCZ G
                    WHERE G.GS_CZYTNIK = K.K_CZYTNIK AND G.GS_GRUPA = :IGRUPA)
      PLAN (K ORDER KARTA_WSK_KOD_DATA_DESC)
      ORDER BY K.K_WSKAZNIK DESC, K.K_KODKARTY DESC, K.K_DATAZDARZENIA DESC,
               K.K_CZASZDARZENIA DESC
      INTO :KARTA_ID, :K_CZYTNIK, :CHWILA
  DO
    SUSPEND;
END^

/* Occurrences of the validity ranges of schedule IHARM that lie wholly
   within the window IDATAOD..IDATADO, each also widened by its start and
   end tolerances. A schedule without ranges is valid at all times: one
   occurrence covering the window, OSTATUS 0.

   With ICHWILA given, only the start days whose occurrence can hold that
   moment are visited (with IZTOLERANCJA 1: can hold it once widened), so
   that a look-up around one moment does not build a whole month of
   occurrences; the callers pick the occurrences that hold it. With
   IZTOLERANCJA 2 the days of both kinds are visited, for a caller that
   asks both at once; OWIDOK tells which kind's days each occurrence's
   start day is among (1 plain, 2 widened, 3 both; 3 without ICHWILA). */
CREATE OR ALTER PROCEDURE GENERUJ_HZAKRESY_PRZY (
  IDATAOD TIMESTAMP,
  IDATADO TIMESTAMP,
  IHARM INTEGER,
  ICHWILA TIMESTAMP,
  IZTOLERANCJA SMALLINT)
RETURNS (
  ODATAOD TIMESTAMP,
  ODATADO TIMESTAMP,
  ODATATOLOD TIMESTAMP,
  ODATATOLDO TIMESTAMP,
  OSTATUS INTEGER,
  OTOLOD INTEGER,
  OTOLDO INTEGER,
  OWIDOK SMALLINT)
AS
  DECLARE VARIABLE V_GODZOD TIME;
  DECLARE VARIABLE V_GODZDO TIME;
  DECLARE VARIABLE V_DZIENOD INTEGER;
  DECLARE VARIABLE V_DZIENDO INTEGER;
  DECLARE VARIABLE V_ROZPIETOSC INTEGER;
  DECLARE VARIABLE V_PIERWSZY DATE;
  DECLARE VARIABLE V_OSTATNI DATE;
  DECLARE VARIABLE V_DZIEN DATE;
  DECLARE VARIABLE V_MIESIAC DATE;
  DECLARE VARIABLE V_MIESIAC_KONCA DATE;
  DECLARE VARIABLE V_DNI_MIESIACA INTEGER;
  DECLARE VARIABLE V_DLUGOSC INTEGER;
  DECLARE VARIABLE V_JEST SMALLINT = 0;
  DECLARE VARIABLE V_PIERWSZY_ZW DATE;
  DECLARE VARIABLE V_OSTATNI_ZW DATE;
  DECLARE VARIABLE V_PIERWSZY_TOL DATE;
  DECLARE VARIABLE V_OSTATNI_TOL DATE;
BEGIN
  OSTATUS = 1;
  OWIDOK = 3;
  FOR SELECT Z_GODZINAOD, Z_GODZINADO,
             COALESCE(Z_DZIENOD, 0), COALESCE(Z_DZIENDO, 0),
             COALESCE(Z_TOL_ROZPOCZECIA, 0), COALESCE(Z_TOL_ZAKONCZENIA, 0)
      FROM ZAKRESY
      WHERE Z_HARMONOGRAMID = :IHARM
      ORDER BY Z_GODZINAOD, ZAKRESY_ID
      INTO :V_GODZOD, :V_GODZDO, :V_DZIENOD, :V_DZIENDO, :OTOLOD, :OTOLDO
  DO
  BEGIN
    V_JEST = 1;
    V_ROZPIETOSC = V_DZIENDO - V_DZIENOD;

    /* The start days to visit: the window's days, or only those whose
       occurrence (shorter than 32 days, or than 8 for weekdays) can hold
       the moment. */
    V_PIERWSZY = CAST(IDATAOD AS DATE);
    V_OSTATNI = CAST(IDATADO AS DATE);
    IF (ICHWILA IS NOT NULL) THEN
    BEGIN
      V_DLUGOSC = IIF(V_DZIENOD BETWEEN 32 AND 38, 8, 32);
      V_PIERWSZY_ZW = CAST(ICHWILA AS DATE) - V_DLUGOSC;
      V_OSTATNI_ZW = CAST(ICHWILA AS DATE);
      V_PIERWSZY_TOL = CAST(ICHWILA AS DATE) - V_DLUGOSC - OTOLDO / 1440 - 1;
      V_OSTATNI_TOL = CAST(ICHWILA AS DATE) + OTOLOD / 1440 + 1;
      IF (IZTOLERANCJA = 1) THEN
      BEGIN
        V_PIERWSZY = MAXVALUE(V_PIERWSZY, V_PIERWSZY_TOL);
        V_OSTATNI = MINVALUE(V_OSTATNI, V_OSTATNI_TOL);
      END
      ELSE IF (IZTOLERANCJA = 2) THEN
      BEGIN
        V_PIERWSZY = MAXVALUE(V_PIERWSZY, MINVALUE(V_PIERWSZY_ZW, V_PIERWSZY_TOL));
        V_OSTATNI = MINVALUE(V_OSTATNI, MAXVALUE(V_OSTATNI_ZW, V_OSTATNI_TOL));
      END
      ELSE
      BEGIN
        V_PIERWSZY = MAXVALUE(V_PIERWSZY, V_PIERWSZY_ZW);
        V_OSTATNI = MINVALUE(V_OSTATNI, V_OSTATNI_ZW);
      END
    END

    IF (V_DZIENOD BETWEEN 1 AND 31) THEN
    BEGIN
      /* Days of the month: each month holds at most one day with the start
         code, so only those days are visited. */
      V_MIESIAC = V_PIERWSZY - EXTRACT(DAY FROM V_PIERWSZY) + 1;
      WHILE (V_MIESIAC <= V_OSTATNI) DO
      BEGIN
        V_DZIEN = V_MIESIAC + V_DZIENOD - 1;
        IF (EXTRACT(DAY FROM V_DZIEN) = V_DZIENOD AND V_DZIEN BETWEEN V_PIERWSZY AND V_OSTATNI) THEN
        BEGIN
          ODATAOD = V_DZIEN + V_GODZOD;
          /* The range ends in the month it starts in, or else in the next
             month, on the day of its end code; in a month without that day
             it ends on the month's last day (a range from the 30th to the
             2nd started on 30 January ends on 2 February, and one from the
             1st to the 31st ends on 30 April in April). */
          IF (V_ROZPIETOSC > 0 OR (V_ROZPIETOSC = 0 AND V_GODZOD < V_GODZDO)) THEN
            V_MIESIAC_KONCA = V_MIESIAC;
          ELSE
            V_MIESIAC_KONCA = DATEADD(1 MONTH TO V_MIESIAC);
          V_DNI_MIESIACA = DATEADD(1 MONTH TO V_MIESIAC_KONCA) - V_MIESIAC_KONCA;
          ODATADO = (V_MIESIAC_KONCA + MINVALUE(MAXVALUE(V_DZIENDO, 1), V_DNI_MIESIACA) - 1) + V_GODZDO;
          IF (ODATAOD >= IDATAOD AND ODATADO <= IDATADO) THEN
          BEGIN
            ODATATOLOD = DATEADD(-OTOLOD MINUTE TO ODATAOD);
            ODATATOLDO = DATEADD(OTOLDO MINUTE TO ODATADO);
            IF (ICHWILA IS NOT NULL) THEN
              OWIDOK = IIF(V_DZIEN BETWEEN V_PIERWSZY_ZW AND V_OSTATNI_ZW, 1, 0)
                       + IIF(V_DZIEN BETWEEN V_PIERWSZY_TOL AND V_OSTATNI_TOL, 2, 0);
            SUSPEND;
          END
        END
        V_MIESIAC = DATEADD(1 MONTH TO V_MIESIAC);
      END
    END
    ELSE IF (V_DZIENOD BETWEEN 32 AND 38) THEN
    BEGIN
      /* Weekdays: a range ending on its own start day or before it runs
         into the next week; one from a day to the same day spans the whole
         week when it ends earlier in the day than it starts. */
      IF (V_ROZPIETOSC <= 0) THEN
        V_ROZPIETOSC = V_ROZPIETOSC + 7;
      IF (V_ROZPIETOSC = 7) THEN
      BEGIN
        IF (V_GODZOD > V_GODZDO) THEN
          V_ROZPIETOSC = 7;
        ELSE
          V_ROZPIETOSC = 0;
      END
      /* The first start weekday among the days, then every seventh day. */
      V_DZIEN = V_PIERWSZY + MOD(V_DZIENOD - 32 - EXTRACT(WEEKDAY FROM V_PIERWSZY) + 7, 7);
      WHILE (V_DZIEN <= V_OSTATNI) DO
      BEGIN
        ODATAOD = V_DZIEN + V_GODZOD;
        ODATADO = (V_DZIEN + V_ROZPIETOSC) + V_GODZDO;
        IF (ODATAOD >= IDATAOD AND ODATADO <= IDATADO) THEN
        BEGIN
          ODATATOLOD = DATEADD(-OTOLOD MINUTE TO ODATAOD);
          ODATATOLDO = DATEADD(OTOLDO MINUTE TO ODATADO);
          IF (ICHWILA IS NOT NULL) THEN
            OWIDOK = IIF(V_DZIEN BETWEEN V_PIERWSZY_ZW AND V_OSTATNI_ZW, 1, 0)
                     + IIF(V_DZIEN BETWEEN V_PIERWSZY_TOL AND V_OSTATNI_TOL, 2, 0);
          SUSPEND;
        END
        V_DZIEN = V_DZIEN + 7;
      END
    END
  END

  IF (V_JEST = 0) THEN
  BEGIN
    ODATAOD = IDATAOD;
    ODATADO = IDATADO;
    ODATATOLOD = IDATAOD;
    ODATATOLDO = IDATADO;
    OSTATUS = 0;
    OTOLOD = 0;
    OTOLDO = 0;
    OWIDOK = 3;
    SUSPEND;
  END
END^

/* Occurrences of the validity ranges of schedule IHARM that lie wholly
   within the window IDATAOD..IDATADO (see GENERUJ_HZAKRESY_PRZY). */
CREATE OR ALTER PROCEDURE GENERUJ_HZAKRESY (
  IDATAOD TIMESTAMP,
  IDATADO TIMESTAMP,
  IHARM INTEGER)
RETURNS (
  ODATAOD TIMESTAMP,
  ODATADO TIMESTAMP,
  ODATATOLOD TIMESTAMP,
  ODATATOLDO TIMESTAMP,
  OSTATUS INTEGER,
  OTOLOD INTEGER,
  OTOLDO INTEGER)
AS
BEGIN
  FOR SELECT ODATAOD, ODATADO, ODATATOLOD, ODATATOLDO, OSTATUS, OTOLOD, OTOLDO
      FROM GENERUJ_HZAKRESY_PRZY(:IDATAOD, :IDATADO, :IHARM, NULL, 0)
      INTO :ODATAOD, :ODATADO, :ODATATOLOD, :ODATATOLDO, :OSTATUS, :OTOLOD, :OTOLDO
  DO
    SUSPEND;
END^

/* The range occurrence of schedule IHARM that holds the moment (bounds
   included): ORESULT 1 with its bounds and tolerances, 2 when the schedule
   has no ranges (always valid), 0 when no occurrence holds it. */
CREATE OR ALTER PROCEDURE ODCZYTWZAKRESIE (
  ICZASODCZYTU TIMESTAMP,
  IHARM INTEGER)
RETURNS (
  ORESULT INTEGER,
  ODATAOD TIMESTAMP,
  ODATADO TIMESTAMP,
  OTOLOD INTEGER,
  OTOLDO INTEGER)
AS
  DECLARE VARIABLE V_STATUS INTEGER;
BEGIN
  ORESULT = 0;
  /* A moment at which one range ends and the next one begins belongs to the
     range that begins: a round started at that moment is the first round of
     the new range, on time. */
  SELECT FIRST 1 ODATAOD, ODATADO, OTOLOD, OTOLDO, OSTATUS
  FROM GENERUJ_HZAKRESY_PRZY(:ICZASODCZYTU - 31.1, :ICZASODCZYTU + 31.1, :IHARM,
                              :ICZASODCZYTU, 0)
  WHERE :ICZASODCZYTU BETWEEN ODATAOD AND ODATADO
  ORDER BY ODATAOD DESC
  INTO :ODATAOD, :ODATADO, :OTOLOD, :OTOLDO, :V_STATUS;
  IF (ROW_COUNT > 0) THEN
    ORESULT = IIF(V_STATUS = 0, 2, 1);
  SUSPEND;
END^

/* 1 when the moment lies in an occurrence of the ranges of IHARM widened by
   its tolerances (always 1 for a schedule without ranges), else 0. */
CREATE OR ALTER PROCEDURE ODCZYTWZAKRESIE_TOLER (
  ICZASODCZYTU TIMESTAMP,
  IHARM INTEGER)
RETURNS (
  ORESULT INTEGER)
AS
BEGIN
  ORESULT = 0;
  IF (EXISTS (SELECT 1
              FROM GENERUJ_HZAKRESY_PRZY(:ICZASODCZYTU - 32, :ICZASODCZYTU + 32, :IHARM,
                                         :ICZASODCZYTU, 1)
              WHERE :ICZASODCZYTU BETWEEN ODATATOLOD AND ODATATOLDO)) THEN
    ORESULT = 1;
  SUSPEND;
END^

/* ODCZYTWZAKRESIE and ODCZYTWZAKRESIE_TOLER of one moment together, from one
   visit of the ranges: ORESULT, ODATAOD, ODATADO, OTOLOD and OTOLDO as
   ODCZYTWZAKRESIE gives them, OTOLER as ODCZYTWZAKRESIE_TOLER. Each keeps
   its own window and start days; where two occurrences holding the moment
   begin at the same time, the choice between them is ODCZYTWZAKRESIE's.
   OPOZNIEJSZY is 0 when no occurrence begins after the one holding the
   moment and not after the moment (told only for one that began within
   eight days): every moment from that occurrence's start up to this moment
   then lies in the same occurrence. A later moment of the same day up to
   OWAZNY_DO (and before OWAZNY_PRZED, when given) has the same answer: the
   same occurrence, in whose widened range it lies, or none at all, plain or
   widened (no occurrence begins or ends between, none leaves the windows);
   OWAZNY_DO is NULL when that is not told. */
CREATE OR ALTER PROCEDURE ZAKRES_ODCZYTU (
  ICZASODCZYTU TIMESTAMP,
  IHARM INTEGER)
RETURNS (
  ORESULT INTEGER,
  ODATAOD TIMESTAMP,
  ODATADO TIMESTAMP,
  OTOLOD INTEGER,
  OTOLDO INTEGER,
  OTOLER INTEGER,
  OPOZNIEJSZY SMALLINT,
  OWAZNY_DO TIMESTAMP,
  OWAZNY_PRZED TIMESTAMP)
AS
  DECLARE VARIABLE V_NAJPOZNIEJSZY TIMESTAMP;
  DECLARE VARIABLE V_ILE_NAJPOZNIEJSZYCH INTEGER = 0;
  DECLARE VARIABLE V_WYBRANY_TOL_OD TIMESTAMP;
  DECLARE VARIABLE V_WYBRANY_TOL_DO TIMESTAMP;
  DECLARE VARIABLE V_WYBRANY_WIDOK SMALLINT;
  DECLARE VARIABLE V_OKNO_OD TIMESTAMP;
  DECLARE VARIABLE V_OKNO_DO TIMESTAMP;
  DECLARE VARIABLE V_OD TIMESTAMP;
  DECLARE VARIABLE V_DO TIMESTAMP;
  DECLARE VARIABLE V_TOL_OD TIMESTAMP;
  DECLARE VARIABLE V_TOL_DO TIMESTAMP;
  DECLARE VARIABLE V_STATUS INTEGER;
  DECLARE VARIABLE V_TOLOD INTEGER;
  DECLARE VARIABLE V_TOLDO INTEGER;
  DECLARE VARIABLE V_WIDOK SMALLINT;
  DECLARE VARIABLE V_REMIS SMALLINT = 0;
  DECLARE VARIABLE V_TRZYMA SMALLINT = 0;
  DECLARE VARIABLE V_PRZED_POCZATEK TIMESTAMP;
BEGIN
  ORESULT = 0;
  OTOLER = 0;
  V_OKNO_OD = ICZASODCZYTU - 31.1;
  V_OKNO_DO = ICZASODCZYTU + 31.1;
  /* A day more than the look-ups' windows: a later moment of the day sees
     the occurrences ending in it, which bound how long an answer of none
     holds. */
  FOR SELECT ODATAOD, ODATADO, ODATATOLOD, ODATATOLDO, OSTATUS, OTOLOD, OTOLDO, OWIDOK
      FROM GENERUJ_HZAKRESY_PRZY(:ICZASODCZYTU - 32, :ICZASODCZYTU + 33, :IHARM,
                                 :ICZASODCZYTU, 2)
      INTO :V_OD, :V_DO, :V_TOL_OD, :V_TOL_DO, :V_STATUS, :V_TOLOD, :V_TOLDO, :V_WIDOK
  DO
  BEGIN
    /* Whether any occurrence holds the moment, plain or widened, and the
       first plain or widened beginning after it. */
    IF (ICZASODCZYTU BETWEEN V_OD AND V_DO OR ICZASODCZYTU BETWEEN V_TOL_OD AND V_TOL_DO) THEN
      V_TRZYMA = 1;
    IF (V_OD > ICZASODCZYTU AND (V_PRZED_POCZATEK IS NULL OR V_OD < V_PRZED_POCZATEK)) THEN
      V_PRZED_POCZATEK = V_OD;
    IF (V_TOL_OD > ICZASODCZYTU AND (V_PRZED_POCZATEK IS NULL OR V_TOL_OD < V_PRZED_POCZATEK)) THEN
      V_PRZED_POCZATEK = V_TOL_OD;
    IF (V_STATUS = 0) THEN
    BEGIN
      /* No ranges: valid at all times, over ODCZYTWZAKRESIE's window. */
      ORESULT = 2;
      ODATAOD = V_OKNO_OD;
      ODATADO = V_OKNO_DO;
      OTOLOD = 0;
      OTOLDO = 0;
      OTOLER = 1;
      SUSPEND;
      EXIT;
    END
    /* Beyond the look-ups' windows: only the above. */
    IF (V_DO > ICZASODCZYTU + 32) THEN
      CONTINUE;
    IF (BIN_AND(V_WIDOK, 2) = 2 AND ICZASODCZYTU BETWEEN V_TOL_OD AND V_TOL_DO) THEN
      OTOLER = 1;
    IF (V_OD <= ICZASODCZYTU) THEN
    BEGIN
      IF (V_NAJPOZNIEJSZY IS NULL OR V_OD > V_NAJPOZNIEJSZY) THEN
      BEGIN
        V_NAJPOZNIEJSZY = V_OD;
        V_ILE_NAJPOZNIEJSZYCH = 1;
      END
      ELSE IF (V_OD = V_NAJPOZNIEJSZY) THEN
        V_ILE_NAJPOZNIEJSZYCH = V_ILE_NAJPOZNIEJSZYCH + 1;
    END
    ELSE IF (OWAZNY_PRZED IS NULL OR V_OD < OWAZNY_PRZED) THEN
      OWAZNY_PRZED = V_OD;
    IF (BIN_AND(V_WIDOK, 1) = 1 AND ICZASODCZYTU BETWEEN V_OD AND V_DO
        AND V_OD >= V_OKNO_OD AND V_DO <= V_OKNO_DO) THEN
    BEGIN
      IF (ORESULT = 0 OR V_OD > ODATAOD) THEN
      BEGIN
        ORESULT = 1;
        ODATAOD = V_OD;
        ODATADO = V_DO;
        OTOLOD = V_TOLOD;
        OTOLDO = V_TOLDO;
        V_WYBRANY_TOL_OD = V_TOL_OD;
        V_WYBRANY_TOL_DO = V_TOL_DO;
        V_WYBRANY_WIDOK = V_WIDOK;
        V_REMIS = 0;
      END
      ELSE IF (V_OD = ODATAOD) THEN
        V_REMIS = 1;
    END
  END
  IF (V_REMIS = 1) THEN
    SELECT ORESULT, ODATAOD, ODATADO, OTOLOD, OTOLDO
    FROM ODCZYTWZAKRESIE(:ICZASODCZYTU, :IHARM)
    INTO :ORESULT, :ODATAOD, :ODATADO, :OTOLOD, :OTOLDO;
  /* Every range's start days of the last eight days are visited; an
     occurrence beginning earlier is told by a look-up. */
  OPOZNIEJSZY = IIF(V_NAJPOZNIEJSZY > ODATAOD
                    OR CAST(ODATAOD AS DATE) < CAST(ICZASODCZYTU AS DATE) - 8, 1, 0);
  /* The occurrence alone begins at its start (none other up to the moment)
     and its widened range holds the moment; later moments keep it up to its
     end, its widened end, its window's edge and the end of the day, within
     0.9 of a day, so that every occurrence they could meet was visited. */
  IF (ORESULT = 1 AND V_REMIS = 0 AND V_NAJPOZNIEJSZY = ODATAOD AND V_ILE_NAJPOZNIEJSZYCH = 1
      AND BIN_AND(V_WYBRANY_WIDOK, 2) = 2
      AND ICZASODCZYTU BETWEEN V_WYBRANY_TOL_OD AND V_WYBRANY_TOL_DO) THEN
    OWAZNY_DO = MINVALUE(ODATADO, V_WYBRANY_TOL_DO, ICZASODCZYTU + 0.9, ODATAOD + 31.1,
                         CAST(ICZASODCZYTU AS DATE) + TIME '23:59:59.9999');
  /* No occurrence holds the moment, plain or widened: none holds a later
     one before the next beginning of either kind. The same start days are
     visited for every moment of the day, and within 0.9 of a day every
     occurrence a later moment's look-up meets was visited here. */
  ELSE IF (ORESULT = 0 AND V_TRZYMA = 0) THEN
  BEGIN
    OWAZNY_DO = MINVALUE(ICZASODCZYTU + 0.9, CAST(ICZASODCZYTU AS DATE) + TIME '23:59:59.9999');
    OWAZNY_PRZED = V_PRZED_POCZATEK;
  END
  ELSE
    OWAZNY_PRZED = NULL;
  SUSPEND;
END^

/* The end of the latest complete round in the group before the reading
   IKARTAID at ICZASODCZYTU, less than 32 days back; no row when there is
   none. An end candidate is a reading with indicator 1 of a round point on a
   device of the group; it ended a complete round when the latest round-point
   start on that device before it is a start of the same point and no other
   reading of that point with indicator 1 lies between the two.

   Only the end time is returned, so the candidates are visited day by day
   back from the reading, each round point's newest first: the first day
   with a qualifying candidate holds the answer, the latest of that day's.
   A candidate is judged by walking back from it on its device: whichever
   comes first, a reading of the same point with indicator 1 (the candidate
   closes nothing) or a round-point start (the candidate closes its round
   when that start is of the same point), decides.

   With IOD given, only the ends from IOD on (inclusive) are looked at, for
   a caller that knows the answer for a moment IOD. */
CREATE OR ALTER PROCEDURE POPRZEDNI_OBCHOD (
  ICZASODCZYTU TIMESTAMP,
  IGRUPA INTEGER,
  IKARTAID INTEGER,
  IOD TIMESTAMP = NULL)
RETURNS (
  OPOPRZEDNI TIMESTAMP)
AS
  DECLARE VARIABLE V_OD TIMESTAMP;
  DECLARE VARIABLE V_PIERWSZA TIMESTAMP;
  DECLARE VARIABLE V_DZIEN DATE;
  DECLARE VARIABLE V_DO_CZASU TIME;
  DECLARE VARIABLE V_OD_CZASU TIME;
  DECLARE VARIABLE V_KOD INTEGER;
  DECLARE VARIABLE V_ID INTEGER;
  DECLARE VARIABLE V_CZYTNIK INTEGER;
  DECLARE VARIABLE V_CZAS TIME;
  DECLARE VARIABLE V_P_KOD INTEGER;
  DECLARE VARIABLE V_P_WSK INTEGER;
  DECLARE VARIABLE V_P_START SMALLINT;
  DECLARE VARIABLE V_WYNIK SMALLINT;
BEGIN
  V_OD = ICZASODCZYTU - 32;
  V_PIERWSZA = IIF(IOD > V_OD, IOD, V_OD);
  V_DZIEN = CAST(ICZASODCZYTU AS DATE);
  WHILE (V_DZIEN >= CAST(V_PIERWSZA AS DATE)) DO
  BEGIN
    /* The day's candidates lie up to the reading (on its own day) and, once
       one qualified, after it: the walks stop there. */
    V_DO_CZASU = IIF(V_DZIEN = CAST(ICZASODCZYTU AS DATE), CAST(ICZASODCZYTU AS TIME),
                     TIME '23:59:59.9999');
    V_OD_CZASU = IIF(V_DZIEN = CAST(V_PIERWSZA AS DATE), CAST(V_PIERWSZA AS TIME), TIME '00:00:00');
    FOR SELECT DISTINCT I.I_KODKARTY FROM INFO I
        WHERE I.I_WERSJA = 1 AND I.I_GRUPA = :IGRUPA AND I.I_OBCHODOWY = 'T'
        INTO :V_KOD
    DO
      FOR SELECT K.KARTA_ID, K.K_CZYTNIK, K.K_CZASZDARZENIA
          FROM KARTA K
          WHERE K.K_KODKARTY = :V_KOD AND K.K_WSKAZNIK = 1
            AND K.K_DATAZDARZENIA = :V_DZIEN
            AND K.K_CZASZDARZENIA BETWEEN :V_OD_CZASU AND :V_DO_CZASU
            AND K.K_DATAZDARZENIA + K.K_CZASZDARZENIA > :V_OD
            AND (K.K_DATAZDARZENIA + K.K_CZASZDARZENIA < :ICZASODCZYTU
                 OR K.KARTA_ID + 0 < :IKARTAID)
            AND (K.K_DATAZDARZENIA + K.K_CZASZDARZENIA > :OPOPRZEDNI OR :OPOPRZEDNI IS NULL)
            AND EXISTS (SELECT 1 FROM GRUPA_SZCZ G
                        WHERE G.GS_CZYTNIK = K.K_CZYTNIK AND G.GS_GRUPA = :IGRUPA)
          /* Without index statistics the server would add the indicator's own
             index, which holds nearly every reading. */
          PLAN (K ORDER KARTA_WSK_KOD_DATA_DESC)
          ORDER BY K.K_WSKAZNIK DESC, K.K_KODKARTY DESC, K.K_DATAZDARZENIA DESC,
                   K.K_CZASZDARZENIA DESC
          INTO :V_ID, :V_CZYTNIK, :V_CZAS
      DO
      BEGIN
        /* Back from the candidate on its device: its own day first, then
           the days before. */
        V_WYNIK = NULL;
        FOR SELECT K.K_KODKARTY, K.K_WSKAZNIK,
                   IIF(K.K_WSKAZNIK = 0
                       AND EXISTS (SELECT 1 FROM INFO I
                                   WHERE I.I_KODKARTY = K.K_KODKARTY AND I.I_WERSJA = 1
                                     AND I.I_GRUPA = :IGRUPA AND I.I_OBCHODOWY = 'T'), 1, 0)
            FROM KARTA K
            WHERE K.K_CZYTNIK = :V_CZYTNIK
              AND K.K_DATAZDARZENIA = :V_DZIEN
              AND K.K_CZASZDARZENIA <= :V_CZAS
              AND (K.K_CZASZDARZENIA + 0 < :V_CZAS OR K.KARTA_ID + 0 < :V_ID)
            ORDER BY K.K_CZYTNIK DESC, K.K_DATAZDARZENIA DESC, K.K_CZASZDARZENIA DESC,
                     K.KARTA_ID DESC
            INTO :V_P_KOD, :V_P_WSK, :V_P_START
        DO
        BEGIN
          IF (V_P_START = 1) THEN
            V_WYNIK = IIF(V_P_KOD = V_KOD, 1, 0);
          ELSE IF (V_P_KOD = V_KOD AND V_P_WSK = 1) THEN
            V_WYNIK = 0;
          IF (V_WYNIK IS NOT NULL) THEN
            LEAVE;
        END
        IF (V_WYNIK IS NULL) THEN
          FOR SELECT K.K_KODKARTY, K.K_WSKAZNIK,
                     IIF(K.K_WSKAZNIK = 0
                         AND EXISTS (SELECT 1 FROM INFO I
                                     WHERE I.I_KODKARTY = K.K_KODKARTY AND I.I_WERSJA = 1
                                       AND I.I_GRUPA = :IGRUPA AND I.I_OBCHODOWY = 'T'), 1, 0)
              FROM KARTA K
              WHERE K.K_CZYTNIK = :V_CZYTNIK
                AND K.K_DATAZDARZENIA <= :V_DZIEN - 1
              ORDER BY K.K_CZYTNIK DESC, K.K_DATAZDARZENIA DESC, K.K_CZASZDARZENIA DESC,
                       K.KARTA_ID DESC
              INTO :V_P_KOD, :V_P_WSK, :V_P_START
          DO
          BEGIN
            IF (V_P_START = 1) THEN
              V_WYNIK = IIF(V_P_KOD = V_KOD, 1, 0);
            ELSE IF (V_P_KOD = V_KOD AND V_P_WSK = 1) THEN
              V_WYNIK = 0;
            IF (V_WYNIK IS NOT NULL) THEN
              LEAVE;
          END
        IF (V_WYNIK = 1) THEN
        BEGIN
          OPOPRZEDNI = V_DZIEN + V_CZAS;
          V_OD_CZASU = V_CZAS;
          LEAVE;
        END
      END
    IF (OPOPRZEDNI IS NOT NULL) THEN
    BEGIN
      SUSPEND;
      EXIT;
    END
    V_DZIEN = V_DZIEN - 1;
  END
END^

/* Lateness of a round start in minutes (positive late, negative early) and
   whether it was measured from the beginning of its range occurrence
   (OPIERWSZY 1). Without a previous round the period start ICZASPOROWNANIA
   is the comparison time. Only schedules above 16 with an interval are held
   to the interval between rounds. The range occurrence holding the start
   comes as ODCZYTWZAKRESIE gives it (IZAKRES its ORESULT, IOD and ITOLOD),
   for a caller that has it at hand; IPOZNIEJSZY 0 when no occurrence begins
   after it up to the start (ZAKRES_ODCZYTU's OPOZNIEJSZY): an earlier moment
   from IOD on then lies in the same occurrence without a look-up.
   IWCZESNIEJ, when given, is the moment of an earlier reading of the point
   in the group that the caller knows of: from IOD on and before the start,
   it shows the round is not the occurrence's first without a look-up.
   IKONIEC, when given, is the end of a round on the reading's own device
   that POPRZEDNI_OBCHOD counts as complete, before the start: the group's
   latest round end is no earlier, so from IOD on (with IPOZNIEJSZY 0) it
   shows the previous round ended in this occurrence without a look-up,
   which is all a schedule without an interval needs.
   IPOPRZEDNI_OD and IPOPRZEDNI, when given, are a moment before the start
   and POPRZEDNI_OBCHOD's answer for it (NULL for none): the previous round's
   end is then looked for from that moment on only. OPOPRZEDNI is the answer
   for the start when it was needed (OZAPYTANY 1), for a caller that keeps
   it. */
CREATE OR ALTER PROCEDURE PSPOZNIENIE_ZAKRESU (
  ICZASPOROWNANIA TIMESTAMP,
  ICZASODCZYTU TIMESTAMP,
  IHARM INTEGER,
  IHARMNR INTEGER,
  IHARMCZASPOMIEDZY INTEGER,
  IHARMTOLERANCJA INTEGER,
  IPUNKT INTEGER,
  IGRUPA INTEGER,
  IKARTAID INTEGER,
  IZAKRES INTEGER,
  IOD TIMESTAMP,
  ITOLOD INTEGER,
  IPOZNIEJSZY SMALLINT,
  IWCZESNIEJ TIMESTAMP,
  IKONIEC TIMESTAMP,
  IPOPRZEDNI_OD TIMESTAMP = NULL,
  IPOPRZEDNI TIMESTAMP = NULL)
RETURNS (
  ORESULT INTEGER,
  OPIERWSZY INTEGER,
  OPOPRZEDNI TIMESTAMP,
  OZAPYTANY SMALLINT)
AS
  DECLARE VARIABLE V_POROWNANIE TIMESTAMP;
  DECLARE VARIABLE V_ZAKRES INTEGER;
  DECLARE VARIABLE V_OD TIMESTAMP;
  DECLARE VARIABLE V_TOLOD INTEGER;
  DECLARE VARIABLE V_ZAKRES_POR INTEGER;
  DECLARE VARIABLE V_OD_POR TIMESTAMP;
  DECLARE VARIABLE V_MINUTY INTEGER;
  DECLARE VARIABLE V_ODSTEP INTEGER;
  DECLARE VARIABLE V_TOLERANCJA INTEGER;
  DECLARE VARIABLE V_INTERWAL SMALLINT;
  DECLARE VARIABLE V_POPRZ_OD TIMESTAMP;
BEGIN
  ORESULT = 0;
  OPIERWSZY = 0;
  OZAPYTANY = 0;
  V_POPRZ_OD = IIF(IPOPRZEDNI_OD < ICZASODCZYTU, IPOPRZEDNI_OD, NULL);
  V_ODSTEP = COALESCE(IHARMCZASPOMIEDZY, 0);
  V_TOLERANCJA = COALESCE(IHARMTOLERANCJA, 0);
  V_INTERWAL = IIF(IHARMNR > 16 AND V_ODSTEP <> 0, 1, 0);

  V_ZAKRES = IZAKRES;
  V_OD = IOD;
  V_TOLOD = ITOLOD;

  /* The comparison time (the end of the previous round) is looked for only
     where it counts. Outside every range, or without ranges, only the
     interval counts. */
  IF (V_ZAKRES <> 1 AND V_INTERWAL = 0) THEN
  BEGIN
    EXIT;
  END

  IF ((V_ZAKRES <> 1) IS NOT TRUE) THEN
  BEGIN
    /* The first round of the range occurrence is late when it starts later
       than the range's start tolerance after the range start. */
    V_MINUTY = (ICZASODCZYTU - V_OD) * 1440;
    IF (V_MINUTY > V_TOLOD AND (IWCZESNIEJ >= V_OD AND IWCZESNIEJ < ICZASODCZYTU) IS NOT TRUE) THEN
    BEGIN
      IF (NOT EXISTS (SELECT 1 FROM ODCZYTY_PUNKTU(:IPUNKT, :IGRUPA, :V_OD, :ICZASODCZYTU)
                      WHERE CHWILA < :ICZASODCZYTU)) THEN
      BEGIN
        OPIERWSZY = 1;
        ORESULT = V_MINUTY;
        EXIT;
      END
    END

    /* A later round of the same occurrence: the interval from the previous
       round's end. */
    IF (V_INTERWAL = 0 AND IPOZNIEJSZY = 0 AND IKONIEC >= V_OD AND IKONIEC <= ICZASODCZYTU
        AND IKONIEC > ICZASODCZYTU - 32) THEN
    BEGIN
      EXIT;
    END
  END

  SELECT FIRST 1 OPOPRZEDNI FROM POPRZEDNI_OBCHOD(:ICZASODCZYTU, :IGRUPA, :IKARTAID, :V_POPRZ_OD)
  INTO :V_POROWNANIE;
  IF (V_POROWNANIE IS NULL AND IPOPRZEDNI > ICZASODCZYTU - 32 AND V_POPRZ_OD IS NOT NULL) THEN
    V_POROWNANIE = IPOPRZEDNI;
  OPOPRZEDNI = V_POROWNANIE;
  OZAPYTANY = 1;

  IF (V_ZAKRES <> 1) THEN
  BEGIN
    V_MINUTY = ABS(COALESCE(V_POROWNANIE, ICZASPOROWNANIA) - ICZASODCZYTU) * 1440;
    IF (ABS(V_MINUTY - V_ODSTEP) > V_TOLERANCJA) THEN
      ORESULT = V_MINUTY - V_ODSTEP;
    EXIT;
  END

  V_POROWNANIE = COALESCE(V_POROWNANIE, ICZASPOROWNANIA);
  V_ZAKRES_POR = 0;
  IF (V_POROWNANIE >= V_OD AND V_POROWNANIE <= ICZASODCZYTU AND IPOZNIEJSZY = 0) THEN
  BEGIN
    V_ZAKRES_POR = 1;
    V_OD_POR = V_OD;
  END
  ELSE IF (V_POROWNANIE >= V_OD) THEN  -- earlier, it cannot lie in this occurrence
    SELECT ORESULT, ODATAOD FROM ODCZYTWZAKRESIE(:V_POROWNANIE, :IHARM)
    INTO :V_ZAKRES_POR, :V_OD_POR;
  IF (V_ZAKRES_POR = 1 AND V_OD_POR = V_OD) THEN
  BEGIN
    IF (V_INTERWAL = 1) THEN
    BEGIN
      V_MINUTY = (ICZASODCZYTU - V_POROWNANIE) * 1440;
      IF (ABS(V_MINUTY - V_ODSTEP) > V_TOLERANCJA) THEN
        ORESULT = V_MINUTY - V_ODSTEP;
    END
    EXIT;
  END

  /* The previous round ended outside this occurrence: measured from the
     range start. */
  OPIERWSZY = 1;
  IF (V_MINUTY > V_TOLOD) THEN
    ORESULT = V_MINUTY;
END^

/* Lateness of a round start (see PSPOZNIENIE_ZAKRESU), the range occurrence
   holding it looked up here. */
CREATE OR ALTER PROCEDURE PSPOZNIENIE (
  ICZASPOROWNANIA TIMESTAMP,
  ICZASODCZYTU TIMESTAMP,
  IHARM INTEGER,
  IHARMNR INTEGER,
  IHARMCZASPOMIEDZY INTEGER,
  IHARMTOLERANCJA INTEGER,
  IPUNKT INTEGER,
  IGRUPA INTEGER,
  IKARTAID INTEGER)
RETURNS (
  ORESULT INTEGER,
  OPIERWSZY INTEGER)
AS
  DECLARE VARIABLE V_ZAKRES INTEGER;
  DECLARE VARIABLE V_OD TIMESTAMP;
  DECLARE VARIABLE V_TOLOD INTEGER;
  DECLARE VARIABLE V_POROWNANIE TIMESTAMP;
  DECLARE VARIABLE V_ZAPYTANY SMALLINT;
BEGIN
  SELECT ORESULT, ODATAOD, OTOLOD FROM ODCZYTWZAKRESIE(:ICZASODCZYTU, :IHARM)
  INTO :V_ZAKRES, :V_OD, :V_TOLOD;
  EXECUTE PROCEDURE PSPOZNIENIE_ZAKRESU(:ICZASPOROWNANIA, :ICZASODCZYTU, :IHARM, :IHARMNR,
                                       :IHARMCZASPOMIEDZY, :IHARMTOLERANCJA, :IPUNKT, :IGRUPA,
                                       :IKARTAID, :V_ZAKRES, :V_OD, :V_TOLOD, NULL, NULL, NULL)
  RETURNING_VALUES :ORESULT, :OPIERWSZY, :V_POROWNANIE, :V_ZAPYTANY;
  SUSPEND;
END^

/* Minutes by which the last round of a range occurrence ended before the
   range's end, beyond its end tolerance; 0 when another round of the point
   starts later in the occurrence, or outside the ranges. The occurrence
   holding the end comes as ODCZYTWZAKRESIE gives it (IZAKRES its ORESULT,
   IDO and ITOLDO). */
CREATE OR ALTER PROCEDURE PZAKONCZENIE_ZAKRESU (
  ICZASODCZYTU TIMESTAMP,
  IPUNKT INTEGER,
  IGRUPA INTEGER,
  IZAKRES INTEGER,
  IDO TIMESTAMP,
  ITOLDO INTEGER)
RETURNS (
  ORESULT INTEGER)
AS
  DECLARE VARIABLE V_DO TIMESTAMP;
  DECLARE VARIABLE V_TOLDO INTEGER;
  DECLARE VARIABLE V_MINUTY INTEGER;
BEGIN
  ORESULT = 0;
  V_DO = IDO;
  V_TOLDO = ITOLDO;
  IF (IZAKRES = 1) THEN
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM ODCZYTY_PUNKTU(:IPUNKT, :IGRUPA, :ICZASODCZYTU, :V_DO, 0)))
    THEN
    BEGIN
      V_MINUTY = ABS(V_DO - ICZASODCZYTU) * 1440;
      IF (V_MINUTY > V_TOLDO) THEN
        ORESULT = V_MINUTY;
    END
  END
END^

/* The end of a round's last range occurrence (see PZAKONCZENIE_ZAKRESU),
   the occurrence holding it looked up here. */
CREATE OR ALTER PROCEDURE PZAKONCZENIE (
  ICZASODCZYTU TIMESTAMP,
  IHARM INTEGER,
  IPUNKT INTEGER,
  IGRUPA INTEGER)
RETURNS (
  ORESULT INTEGER)
AS
  DECLARE VARIABLE V_ZAKRES INTEGER;
  DECLARE VARIABLE V_DO TIMESTAMP;
  DECLARE VARIABLE V_TOLDO INTEGER;
BEGIN
  SELECT ORESULT, ODATADO, OTOLDO FROM ODCZYTWZAKRESIE(:ICZASODCZYTU, :IHARM)
  INTO :V_ZAKRES, :V_DO, :V_TOLDO;
  EXECUTE PROCEDURE PZAKONCZENIE_ZAKRESU(:ICZASODCZYTU, :IPUNKT, :IGRUPA, :V_ZAKRES, :V_DO, :V_TOLDO)
  RETURNING_VALUES :ORESULT;
  SUSPEND;
END^

/* Readings inside a round (ids between ID_MIN and ID_MAX) of points its
   schedule does not name: points from code 32 and the system events a guard
   can cause on the way, "XI" for the group's incident points, "X" for the
   others. The statuses are cast to VARCHAR: two text literals make a CHAR of
   the longer one's length, which would pad "X" to "X ". */
CREATE OR ALTER PROCEDURE ODCZYTY_OBCE_OBCHODU (
  HARMON_ID INTEGER,
  CZYTNIK_NR INTEGER,
  GRUPA_ID INTEGER,
  ID_MIN INTEGER,
  ID_MAX INTEGER)
RETURNS (
  PUNKT INTEGER,
  NAZWA_PUNKTU VARCHAR(130),
  DATA_ZDARZENIA DATE,
  CZAS_ZDARZENIA TIME,
  WIELOKROTNY INTEGER,
  STATUS VARCHAR(2))
AS
BEGIN
  FOR SELECT K.K_KODKARTY, K.K_NAZWA, K.K_DATAZDARZENIA, K.K_CZASZDARZENIA, K.K_WSKAZNIK,
             IIF(K.K_KODKARTY >= 32
                 AND EXISTS (SELECT 1 FROM INFO I
                             WHERE I.I_KODKARTY = K.K_KODKARTY AND I.I_WERSJA = 1
                               AND I.I_GRUPA = :GRUPA_ID AND TRIM(I.I_INCYDENT) = 'T'),
                 CAST('XI' AS VARCHAR(2)), CAST('X' AS VARCHAR(2)))
      FROM KARTA K
      WHERE K.K_CZYTNIK = :CZYTNIK_NR AND K.KARTA_ID > :ID_MIN AND K.KARTA_ID < :ID_MAX
        AND (K.K_KODKARTY + 0 >= 32 OR K.K_KODKARTY + 0 IN (3, 6, 7, 9, 10, 15, 16, 17, 18))
        AND NOT EXISTS (SELECT 1 FROM HARMONOGRAM_E E
                        WHERE E.HE_NAGLOWEKID = :HARMON_ID AND E.HE_NRPUNKTU = K.K_KODKARTY)
      ORDER BY K.K_DATAZDARZENIA, K.K_CZASZDARZENIA, K.KARTA_ID
      INTO :PUNKT, :NAZWA_PUNKTU, :DATA_ZDARZENIA, :CZAS_ZDARZENIA, :WIELOKROTNY, :STATUS
  DO
    SUSPEND;
END^

/* One round of device CZYTNIK_NR (readings with KARTA_ID strictly between
   ID_MIN and ID_MAX) against schedule HARMON_ID: element rows of points
   reached wrongly or missed, a "zakonczenie" row carrying the end lateness,
   and rows of readings outside the schedule. Writes nothing: the patrol
   check reads these rows once per round, sorted, and fills the scratch
   tables through PUNKTY_OBCHODU for its last round only. */
CREATE OR ALTER PROCEDURE PUNKTY_OBCHODU_WIERSZE (
  HARMON_ID INTEGER,
  CZYTNIK_NR INTEGER,
  POCZ_DATA DATE,
  POCZ_GODZ TIME,
  KONIEC_DATA DATE,
  KONIEC_GODZ TIME,
  TOLERANCJA INTEGER,
  GRUPA_ID INTEGER,
  ID_MIN INTEGER,
  ID_MAX INTEGER)
RETURNS (
  PUNKT INTEGER,
  NAZWA_PUNKTU VARCHAR(130),
  STATUS VARCHAR(30),
  SPOZNIENIE INTEGER,
  DATA_ZDARZENIA DATE,
  CZAS_ZDARZENIA TIME,
  KOLEJNOSC INTEGER,
  WIELOKROTNY INTEGER)
AS
  DECLARE VARIABLE V_NUMER INTEGER;
  DECLARE VARIABLE V_POCZATEK TIMESTAMP;
  DECLARE VARIABLE V_KONIEC TIMESTAMP;
  DECLARE VARIABLE V_OCZEKIWANA INTEGER;
  DECLARE VARIABLE V_OSTATNIE TIMESTAMP;
  DECLARE VARIABLE V_PLAN INTEGER;
  DECLARE VARIABLE V_TOL INTEGER;
  DECLARE VARIABLE V_D_ID INTEGER;
  DECLARE VARIABLE V_D_DATA DATE;
  DECLARE VARIABLE V_D_CZAS TIME;
  DECLARE VARIABLE V_D_WSK INTEGER;
  DECLARE VARIABLE V_D_CHWILA TIMESTAMP;
  DECLARE VARIABLE V_MINUTY INTEGER;
  DECLARE VARIABLE V_POZYCJA INTEGER;
  DECLARE VARIABLE V_NAZWA_KOD INTEGER;
BEGIN
  SELECT HN_NUMER FROM HARMONOGRAM_N WHERE HARMONOGRAM_N_ID = :HARMON_ID INTO :V_NUMER;
  V_POCZATEK = POCZ_DATA + POCZ_GODZ;
  V_KONIEC = KONIEC_DATA + KONIEC_GODZ;
  V_OCZEKIWANA = 1;
  V_OSTATNIE = V_POCZATEK;
  KOLEJNOSC = 1;

  /* The schedule's points that have a stored description in the group, in
     order, each with the reading that is its arrival: the point's n-th
     reading inside the round for the point's n-th place in the schedule.
     With the arrival come the indicator of the point's last reading in the
     round and the arrival's position among the round's readings of points
     (codes above 20), incident points left out. Every element meets every
     reading of its point, and one placeholder row per point so that a point
     not read at all still meets a row; the arrival is picked out of them.
     Joined this way the server reads the round once for all elements. */
  FOR WITH ELEMENTY AS (
        SELECT E.HE_NRPUNKTU, E.HE_CZASPOMIEDZY, E.HE_TOLERANCJA,
               E.HE_KOLEJNOSC, E.HARMONOGRAM_E_ID,
               ROW_NUMBER() OVER (PARTITION BY E.HE_NRPUNKTU
                                  ORDER BY E.HE_KOLEJNOSC, E.HARMONOGRAM_E_ID) AS WYSTAPIENIE
        FROM HARMONOGRAM_E E
        WHERE E.HE_NAGLOWEKID = :HARMON_ID AND E.HE_KONCZACY = 0
          AND EXISTS (SELECT 1 FROM INFO I
                      WHERE I.I_KODKARTY = E.HE_NRPUNKTU AND I.I_WERSJA = 1
                        AND I.I_GRUPA = :GRUPA_ID)),
      W_OBCHODZIE AS (
        SELECT K.KARTA_ID, K.K_KODKARTY, K.K_DATAZDARZENIA, K.K_CZASZDARZENIA, K.K_WSKAZNIK,
               IIF(K.K_KODKARTY > 20
                   AND NOT EXISTS (SELECT 1 FROM INFO I
                                   WHERE I.I_KODKARTY = K.K_KODKARTY AND I.I_WERSJA = 1
                                     AND I.I_GRUPA = :GRUPA_ID AND I.I_INCYDENT = 'T'),
                   1, 0) AS LICZONY
        FROM KARTA K
        WHERE K.K_CZYTNIK = :CZYTNIK_NR AND K.KARTA_ID > :ID_MIN AND K.KARTA_ID < :ID_MAX),
      ODCZYTY AS (
        SELECT R.K_KODKARTY, R.KARTA_ID, R.K_DATAZDARZENIA, R.K_CZASZDARZENIA,
               ROW_NUMBER() OVER (PARTITION BY R.K_KODKARTY
                                  ORDER BY R.K_DATAZDARZENIA, R.K_CZASZDARZENIA, R.KARTA_ID) AS NR,
               FIRST_VALUE(R.K_WSKAZNIK) OVER (PARTITION BY R.K_KODKARTY
                                  ORDER BY R.K_DATAZDARZENIA DESC, R.K_CZASZDARZENIA DESC,
                                           R.KARTA_ID DESC) AS WSK_OSTATNIEGO,
               SUM(R.LICZONY) OVER (ORDER BY R.K_DATAZDARZENIA, R.K_CZASZDARZENIA,
                                             R.KARTA_ID) AS POZYCJA
        FROM W_OBCHODZIE R
        UNION ALL
        SELECT DISTINCT HE_NRPUNKTU, CAST(NULL AS INTEGER), CAST(NULL AS DATE),
               CAST(NULL AS TIME), 0, CAST(NULL AS INTEGER), CAST(NULL AS BIGINT)
        FROM HARMONOGRAM_E
        WHERE HE_NAGLOWEKID = :HARMON_ID AND HE_KONCZACY = 0)
      SELECT E.HE_NRPUNKTU,
             COALESCE(E.HE_CZASPOMIEDZY, 0), COALESCE(E.HE_TOLERANCJA, 0),
             MAX(IIF(O.NR = E.WYSTAPIENIE, O.KARTA_ID, NULL)),
             MAX(IIF(O.NR = E.WYSTAPIENIE, O.K_DATAZDARZENIA, NULL)),
             MAX(IIF(O.NR = E.WYSTAPIENIE, O.K_CZASZDARZENIA, NULL)),
             MAX(O.WSK_OSTATNIEGO),
             MAX(IIF(O.NR = E.WYSTAPIENIE, O.POZYCJA, NULL))
      FROM ELEMENTY E
      JOIN ODCZYTY O ON O.K_KODKARTY = E.HE_NRPUNKTU
      GROUP BY E.HE_KOLEJNOSC, E.HARMONOGRAM_E_ID, E.HE_NRPUNKTU, E.HE_CZASPOMIEDZY,
               E.HE_TOLERANCJA
      ORDER BY E.HE_KOLEJNOSC, E.HARMONOGRAM_E_ID
      INTO :PUNKT, :V_PLAN, :V_TOL,
           :V_D_ID, :V_D_DATA, :V_D_CZAS, :V_D_WSK, :V_POZYCJA
  DO
  BEGIN
    IF (V_NUMER <= 16) THEN
      V_TOL = COALESCE(TOLERANCJA, 0);
    STATUS = 'O';
    IF (V_D_ID IS NOT NULL) THEN
    BEGIN
      WIELOKROTNY = V_D_WSK;
      V_D_CHWILA = V_D_DATA + V_D_CZAS;
      V_MINUTY = (V_D_CHWILA - V_OSTATNIE) * 1440;
      V_OSTATNIE = V_D_CHWILA;
      IF (V_PLAN > 0) THEN
      BEGIN
        SPOZNIENIE = V_MINUTY - V_PLAN;
        IF (SPOZNIENIE > 0) THEN
        BEGIN
          IF (SPOZNIENIE > V_TOL) THEN
            STATUS = STATUS || 'W';
        END
        ELSE
        BEGIN
          SPOZNIENIE = V_PLAN - V_MINUTY;
          IF (SPOZNIENIE > V_TOL) THEN
            STATUS = STATUS || 'S';
        END
      END
      ELSE
        SPOZNIENIE = 0;
      IF (V_POZYCJA <> V_OCZEKIWANA) THEN
        STATUS = STATUS || 'Z';
      DATA_ZDARZENIA = V_D_DATA;
      CZAS_ZDARZENIA = V_D_CZAS;
    END
    ELSE
    BEGIN
      /* Missed: the row keeps the latest arrival before it. */
      STATUS = 'P';
      WIELOKROTNY = 1;
      SPOZNIENIE = 0;
    END
    V_OCZEKIWANA = V_OCZEKIWANA + 1;
    KOLEJNOSC = KOLEJNOSC + 1;
    /* Most points of most rounds are reached well and give no row: the
       point's name is looked up only for a row that is returned (and for
       the last point, whose name the completion row carries). */
    IF (STATUS <> 'O') THEN
    BEGIN
      NAZWA_PUNKTU = (SELECT FIRST 1 I.I_NAZWAKARTY FROM INFO I
                      WHERE I.I_KODKARTY = :PUNKT AND I.I_WERSJA = 1 AND I.I_GRUPA = :GRUPA_ID);
      V_NAZWA_KOD = PUNKT;
      SUSPEND;
    END
  END
  IF (PUNKT IS DISTINCT FROM V_NAZWA_KOD) THEN
    NAZWA_PUNKTU = (SELECT FIRST 1 I.I_NAZWAKARTY FROM INFO I
                    WHERE I.I_KODKARTY = :PUNKT AND I.I_WERSJA = 1 AND I.I_GRUPA = :GRUPA_ID);

  /* End lateness: minutes from the last point reached (or the start) to the
     round's end against the completion row. A schedule with several
     completion rows goes by the first of them. */
  V_PLAN = 0;
  V_TOL = 0;
  SELECT FIRST 1 COALESCE(HE_CZASPOMIEDZY, 0), COALESCE(HE_TOLERANCJA, 0)
  FROM HARMONOGRAM_E
  WHERE HE_NAGLOWEKID = :HARMON_ID AND HE_KONCZACY = 1
  ORDER BY HE_KOLEJNOSC, HARMONOGRAM_E_ID
  INTO :V_PLAN, :V_TOL;
  IF (V_NUMER <= 16) THEN
    V_TOL = COALESCE(TOLERANCJA, 0);
  SPOZNIENIE = 0;
  IF (V_PLAN > 0) THEN
  BEGIN
    V_MINUTY = (V_KONIEC - V_OSTATNIE) * 1440;
    IF (ABS(V_MINUTY - V_PLAN) > V_TOL) THEN
      SPOZNIENIE = V_MINUTY - V_PLAN;
  END
  STATUS = 'zakonczenie';
  SUSPEND;

  /* Readings inside the round of points the schedule does not name. */
  SPOZNIENIE = 0;
  FOR SELECT PUNKT, NAZWA_PUNKTU, DATA_ZDARZENIA, CZAS_ZDARZENIA, WIELOKROTNY, STATUS
      FROM ODCZYTY_OBCE_OBCHODU(:HARMON_ID, :CZYTNIK_NR, :GRUPA_ID, :ID_MIN, :ID_MAX)
      INTO :PUNKT, :NAZWA_PUNKTU, :DATA_ZDARZENIA, :CZAS_ZDARZENIA, :WIELOKROTNY, :STATUS
  DO
    SUSPEND;
END^

/* One round against its schedule, as PUNKTY_OBCHODU_WIERSZE, with the rows
   also left in SYS_PUNKTY_OBCHODU and, in POMOCNICZA, how often each point
   occurs in the schedule. */
CREATE OR ALTER PROCEDURE PUNKTY_OBCHODU (
  HARMON_ID INTEGER,
  CZYTNIK_NR INTEGER,
  POCZ_DATA DATE,
  POCZ_GODZ TIME,
  KONIEC_DATA DATE,
  KONIEC_GODZ TIME,
  TOLERANCJA INTEGER,
  GRUPA_ID INTEGER,
  ID_MIN INTEGER,
  ID_MAX INTEGER)
RETURNS (
  PUNKT INTEGER,
  NAZWA_PUNKTU VARCHAR(130),
  STATUS VARCHAR(30),
  SPOZNIENIE INTEGER,
  DATA_ZDARZENIA DATE,
  CZAS_ZDARZENIA TIME,
  KOLEJNOSC INTEGER,
  WIELOKROTNY INTEGER)
AS
BEGIN
  DELETE FROM POMOCNICZA;
  DELETE FROM SYS_PUNKTY_OBCHODU;
  INSERT INTO POMOCNICZA (PUNKT, ILE_RAZY)
    SELECT E.HE_NRPUNKTU, COUNT(*)
    FROM HARMONOGRAM_E E
    WHERE E.HE_NAGLOWEKID = :HARMON_ID AND E.HE_KONCZACY = 0
      AND EXISTS (SELECT 1 FROM INFO I
                  WHERE I.I_KODKARTY = E.HE_NRPUNKTU AND I.I_WERSJA = 1
                    AND I.I_GRUPA = :GRUPA_ID)
    GROUP BY E.HE_NRPUNKTU;
  FOR SELECT PUNKT, NAZWA_PUNKTU, STATUS, SPOZNIENIE, DATA_ZDARZENIA, CZAS_ZDARZENIA,
             KOLEJNOSC, WIELOKROTNY
      FROM PUNKTY_OBCHODU_WIERSZE(:HARMON_ID, :CZYTNIK_NR, :POCZ_DATA, :POCZ_GODZ,
                                  :KONIEC_DATA, :KONIEC_GODZ, :TOLERANCJA, :GRUPA_ID,
                                  :ID_MIN, :ID_MAX)
      INTO :PUNKT, :NAZWA_PUNKTU, :STATUS, :SPOZNIENIE, :DATA_ZDARZENIA, :CZAS_ZDARZENIA,
           :KOLEJNOSC, :WIELOKROTNY
  DO
  BEGIN
    INSERT INTO SYS_PUNKTY_OBCHODU (PUNKT, NAZWA_PUNKTU, STATUS, SPOZNIENIE,
        DATA_ZDARZENIA, CZAS_ZDARZENIA, KOLEJNOSC, WIELOKROTNY)
      VALUES (:PUNKT, :NAZWA_PUNKTU, :STATUS, :SPOZNIENIE,
        :DATA_ZDARZENIA, :CZAS_ZDARZENIA, :KOLEJNOSC, :WIELOKROTNY);
    SUSPEND;
  END
END^

/* The codes of the incident points described in group IGRUPA, as
   "|code|code|", for a check that tells incident readings apart without a
   look-up per reading; NULL when there are too many for the text. */
CREATE OR ALTER PROCEDURE INCYDENTY_GRUPY (
  IGRUPA INTEGER)
RETURNS (
  OKODY VARCHAR(8000))
AS
  DECLARE VARIABLE V_KOD INTEGER;
BEGIN
  OKODY = '|';
  FOR SELECT DISTINCT I.I_KODKARTY FROM INFO I
      WHERE I.I_WERSJA = 1 AND I.I_GRUPA = :IGRUPA AND I.I_INCYDENT = 'T'
        AND I.I_KODKARTY IS NOT NULL
      INTO :V_KOD
  DO
  BEGIN
    IF (CHAR_LENGTH(OKODY) > 7980) THEN
    BEGIN
      OKODY = NULL;
      SUSPEND;
      EXIT;
    END
    OKODY = OKODY || V_KOD || '|';
  END
  SUSPEND;
END^

/* Schedule IHARM in group IGRUPA held as fixed-width texts, built once per
   schedule and check so that comparing a round needs no query of the
   schedule. The elements are those PUNKTY_OBCHODU_WIERSZE compares (not
   completion rows, points described in the group), in order:
     OPUNKTY    each distinct point once, "|", the code in 11 places and
                "T" when its readings number positions (a code above 20,
                not an incident point), else "N"; its place there (from 0)
                is the point's slot;
     OSTAN      per slot the count of the point's readings so far (6) and
                the indicator its last reading gives the element rows (11),
                as a round starts;
     OKLUCZE    per element "|", the code (11) and which of the point's
                elements it is (6): the element a reading arrives for;
     OELEMENTY  per element the code, the planned minutes, the tolerance
                (11 each) and the slot (6);
     OWSZYSTKIE every point the schedule names, completion rows and points
                not described included, as "|code|code|";
     ONAZWY     per slot the point's description in the group: its length
                (2, -1 for none) and the text (30).
   OLICZBA is the element count, -1 when the schedule is too long for the
   texts. OPLAN_KONCA and OTOL_KONCA are the first completion row's minutes
   and tolerance (0 without one). */
CREATE OR ALTER PROCEDURE ELEMENTY_HARMONOGRAMU (
  IHARM INTEGER,
  IGRUPA INTEGER)
RETURNS (
  OLICZBA INTEGER,
  OPUNKTY VARCHAR(8000),
  OSTAN VARCHAR(12000),
  OKLUCZE VARCHAR(12000),
  OELEMENTY VARCHAR(24000),
  OWSZYSTKIE VARCHAR(8000),
  OPLAN_KONCA INTEGER,
  OTOL_KONCA INTEGER,
  ONAZWY VARCHAR(16000))
AS
  DECLARE VARIABLE V_KOD INTEGER;
  DECLARE VARIABLE V_NAZWA VARCHAR(30);
  DECLARE VARIABLE V_PLAN INTEGER;
  DECLARE VARIABLE V_TOL INTEGER;
  DECLARE VARIABLE V_KTORY INTEGER;
  DECLARE VARIABLE V_SLOT INTEGER;
  DECLARE VARIABLE V_WSZYSTKICH INTEGER;
BEGIN
  OLICZBA = -1;
  OPUNKTY = '';
  OSTAN = '';
  OKLUCZE = '';
  OELEMENTY = '';
  OWSZYSTKIE = '|';
  ONAZWY = '';
  SELECT COUNT(*) FROM HARMONOGRAM_E WHERE HE_NAGLOWEKID = :IHARM INTO :V_WSZYSTKICH;
  IF (V_WSZYSTKICH > 500) THEN
  BEGIN
    SUSPEND;
    EXIT;
  END

  OLICZBA = 0;
  FOR SELECT E.HE_NRPUNKTU, COALESCE(E.HE_CZASPOMIEDZY, 0), COALESCE(E.HE_TOLERANCJA, 0),
             ROW_NUMBER() OVER (PARTITION BY E.HE_NRPUNKTU
                                ORDER BY E.HE_KOLEJNOSC, E.HARMONOGRAM_E_ID)
      FROM HARMONOGRAM_E E
      WHERE E.HE_NAGLOWEKID = :IHARM AND E.HE_KONCZACY = 0
        AND EXISTS (SELECT 1 FROM INFO I
                    WHERE I.I_KODKARTY = E.HE_NRPUNKTU AND I.I_WERSJA = 1
                      AND I.I_GRUPA = :IGRUPA)
      ORDER BY E.HE_KOLEJNOSC, E.HARMONOGRAM_E_ID
      INTO :V_KOD, :V_PLAN, :V_TOL, :V_KTORY
  DO
  BEGIN
    V_SLOT = POSITION('|' || LPAD(V_KOD, 11) IN OPUNKTY);
    IF (V_SLOT = 0) THEN
    BEGIN
      V_SLOT = CHAR_LENGTH(OPUNKTY) / 13;
      OPUNKTY = OPUNKTY || '|' || LPAD(V_KOD, 11)
                || IIF(V_KOD > 20 AND NOT EXISTS (SELECT 1 FROM INFO I
                                                  WHERE I.I_KODKARTY = :V_KOD AND I.I_WERSJA = 1
                                                    AND I.I_GRUPA = :IGRUPA
                                                    AND I.I_INCYDENT = 'T'), 'T', 'N');
      OSTAN = OSTAN || LPAD(0, 6) || LPAD(0, 11);
      V_NAZWA = (SELECT FIRST 1 I.I_NAZWAKARTY FROM INFO I
                 WHERE I.I_KODKARTY = :V_KOD AND I.I_WERSJA = 1 AND I.I_GRUPA = :IGRUPA);
      ONAZWY = ONAZWY || COALESCE(LPAD(CHAR_LENGTH(V_NAZWA), 2), '-1') || RPAD(COALESCE(V_NAZWA, ''), 30);
    END
    ELSE
      V_SLOT = (V_SLOT - 1) / 13;
    OKLUCZE = OKLUCZE || '|' || LPAD(V_KOD, 11) || LPAD(V_KTORY, 6);
    OELEMENTY = OELEMENTY || LPAD(V_KOD, 11) || LPAD(V_PLAN, 11) || LPAD(V_TOL, 11)
                || LPAD(V_SLOT, 6);
    OLICZBA = OLICZBA + 1;
  END

  FOR SELECT DISTINCT HE_NRPUNKTU FROM HARMONOGRAM_E
      WHERE HE_NAGLOWEKID = :IHARM AND HE_NRPUNKTU IS NOT NULL
      INTO :V_KOD
  DO
    OWSZYSTKIE = OWSZYSTKIE || V_KOD || '|';

  OPLAN_KONCA = 0;
  OTOL_KONCA = 0;
  SELECT FIRST 1 COALESCE(HE_CZASPOMIEDZY, 0), COALESCE(HE_TOLERANCJA, 0)
  FROM HARMONOGRAM_E
  WHERE HE_NAGLOWEKID = :IHARM AND HE_KONCZACY = 1
  ORDER BY HE_KOLEJNOSC, HARMONOGRAM_E_ID
  INTO :OPLAN_KONCA, :OTOL_KONCA;
  SUSPEND;
END^

/* PUNKTY_OBCHODU_WIERSZE's rows of one round, and last a row "bledy" whose
   SPOZNIENIE is the round's error count: element rows of points from code
   21 other than incident readings, and a non-zero end lateness. The patrol
   check takes rounds it cannot compare in one walk this way. */
CREATE OR ALTER PROCEDURE PUNKTY_OBCHODU_LICZONE (
  HARMON_ID INTEGER,
  CZYTNIK_NR INTEGER,
  POCZ_DATA DATE,
  POCZ_GODZ TIME,
  KONIEC_DATA DATE,
  KONIEC_GODZ TIME,
  TOLERANCJA INTEGER,
  GRUPA_ID INTEGER,
  ID_MIN INTEGER,
  ID_MAX INTEGER)
RETURNS (
  PUNKT INTEGER,
  NAZWA_PUNKTU VARCHAR(130),
  STATUS VARCHAR(30),
  SPOZNIENIE INTEGER,
  DATA_ZDARZENIA DATE,
  CZAS_ZDARZENIA TIME,
  KOLEJNOSC INTEGER,
  WIELOKROTNY INTEGER)
AS
  DECLARE VARIABLE V_BLEDY INTEGER = 0;
BEGIN
  FOR SELECT PUNKT, NAZWA_PUNKTU, STATUS, SPOZNIENIE, DATA_ZDARZENIA, CZAS_ZDARZENIA,
             KOLEJNOSC, WIELOKROTNY
      FROM PUNKTY_OBCHODU_WIERSZE(:HARMON_ID, :CZYTNIK_NR, :POCZ_DATA, :POCZ_GODZ,
                                  :KONIEC_DATA, :KONIEC_GODZ, :TOLERANCJA, :GRUPA_ID,
                                  :ID_MIN, :ID_MAX)
      INTO :PUNKT, :NAZWA_PUNKTU, :STATUS, :SPOZNIENIE, :DATA_ZDARZENIA, :CZAS_ZDARZENIA,
           :KOLEJNOSC, :WIELOKROTNY
  DO
  BEGIN
    V_BLEDY = V_BLEDY + IIF((PUNKT > 20 AND STATUS <> 'zakonczenie' AND STATUS <> 'XI')
                            OR (STATUS = 'zakonczenie' AND SPOZNIENIE <> 0), 1, 0);
    SUSPEND;
  END
  /* With no date and order 0, so that it sorts before the others. */
  PUNKT = NULL;
  NAZWA_PUNKTU = NULL;
  STATUS = 'bledy';
  SPOZNIENIE = V_BLEDY;
  DATA_ZDARZENIA = NULL;
  CZAS_ZDARZENIA = NULL;
  KOLEJNOSC = 0;
  WIELOKROTNY = NULL;
  SUSPEND;
END^

/* The patrol check of every device listed in a group, by device number,
   or only of those of group GRUPA_NR, or only of device CZYTNIK_NR (whether
   listed or not), for schedule HARM_NR only when it is above 0, with
   running numbers. Per device and round in time order: the round's start
   row, its element rows and its end row; an interrupted round is reported
   when the next start is met. Every row of a round carries the KARTA_ID of
   the round's start in POCZATEKID, so that restricting the rows to a
   person's readings keeps or drops whole rounds. Afterwards the scratch
   tables hold the rows and counters of the last round examined, as
   PUNKTY_OBCHODU leaves them. The other patrol checks select from this
   one, and the check of all devices, the longest, runs here itself: every
   procedure a row is handed on through adds about a tenth to a month's
   check. */
CREATE OR ALTER PROCEDURE HARMONOGRAM_WSZYSTKIE (
  DATA_OD TIMESTAMP,
  DATA_DO TIMESTAMP,
  HARM_NR INTEGER,
  GRUPA_NR INTEGER = NULL,
  CZYTNIK_NR INTEGER = NULL)
RETURNS (
  PUNKT INTEGER,
  NAZWA_PUNKTU VARCHAR(50),
  STATUS VARCHAR(20),
  DATA_ZDARZENIA DATE,
  CZAS_ZDARZENIA TIME,
  NR_HARMONOGR INTEGER,
  ID_HARMONOGR INTEGER,
  NAZWA_HARMONOGR VARCHAR(50),
  CZYTNIK_NO INTEGER,
  CZYTNIK_NAZWA VARCHAR(30),
  NR_OBCHODU INTEGER,
  NAZWA_OBCHODU VARCHAR(30),
  ZAKRES_OD TIMESTAMP,
  ZAKRES_DO TIMESTAMP,
  WIELOKROTNY SMALLINT,
  GRANICZNY SMALLINT,
  SPOZNIENIE INTEGER,
  NR_KOLEJNY INTEGER,
  POCZATEKID INTEGER)
AS
  DECLARE VARIABLE I_CZYTNIK_NR INTEGER;
  DECLARE VARIABLE I_DATA_OD TIMESTAMP;
  DECLARE VARIABLE I_DATA_DO TIMESTAMP;
  DECLARE VARIABLE V_GRUPA INTEGER;
  DECLARE VARIABLE V_NAZWA_CZYTNIKA VARCHAR(30);
  DECLARE VARIABLE V_TOL_DOMYSLNA INTEGER;
  /* the reading */
  DECLARE VARIABLE V_KOD INTEGER;
  DECLARE VARIABLE V_NAZWA VARCHAR(30);
  DECLARE VARIABLE V_NUMER INTEGER;
  DECLARE VARIABLE V_WSK INTEGER;
  DECLARE VARIABLE V_DATA DATE;
  DECLARE VARIABLE V_CZAS TIME;
  DECLARE VARIABLE V_ID INTEGER;
  /* the schedule a start reading names */
  DECLARE VARIABLE V_H_NUMER INTEGER;
  DECLARE VARIABLE V_H_ID INTEGER;
  DECLARE VARIABLE V_H_NAZWA VARCHAR(50);
  DECLARE VARIABLE V_H_TOL INTEGER;
  DECLARE VARIABLE V_H_ODSTEP INTEGER;
  DECLARE VARIABLE V_SPOZN INTEGER;
  DECLARE VARIABLE V_PIERWSZY INTEGER;
  /* the open round */
  DECLARE VARIABLE V_OTWARTY SMALLINT;
  DECLARE VARIABLE V_S_KOD INTEGER;
  DECLARE VARIABLE V_S_NAZWA VARCHAR(30);
  DECLARE VARIABLE V_S_DATA DATE;
  DECLARE VARIABLE V_S_CZAS TIME;
  DECLARE VARIABLE V_S_ID INTEGER;
  DECLARE VARIABLE V_S_H_ID INTEGER;
  DECLARE VARIABLE V_S_H_NR INTEGER;
  DECLARE VARIABLE V_S_H_NAZWA VARCHAR(50);
  DECLARE VARIABLE V_S_H_TOL INTEGER;
  DECLARE VARIABLE V_S_SPOZN INTEGER;
  DECLARE VARIABLE V_S_PIERWSZY INTEGER;
  DECLARE VARIABLE V_S_TOLER INTEGER;
  /* the range occurrence holding a start or an end (ZAKRES_ODCZYTU) */
  DECLARE VARIABLE V_Z_WYNIK INTEGER;
  DECLARE VARIABLE V_Z_OD TIMESTAMP;
  DECLARE VARIABLE V_Z_DO TIMESTAMP;
  DECLARE VARIABLE V_Z_TOLOD INTEGER;
  DECLARE VARIABLE V_Z_TOLDO INTEGER;
  DECLARE VARIABLE V_Z_TOLER INTEGER;
  DECLARE VARIABLE V_Z_POZNIEJSZY SMALLINT;
  DECLARE VARIABLE V_Z_WAZNY_DO TIMESTAMP;
  DECLARE VARIABLE V_Z_WAZNY_PRZED TIMESTAMP;
  DECLARE VARIABLE V_Z_CHWILA TIMESTAMP;
  /* A look-up's answer holds for every device of the schedule's group, and
     the devices of a group come one after another: each device's answers
     in the order it took them (moment, up to when and before when it holds
     (24 each), schedule (11), ORESULT (2), ODATAOD and ODATADO (24 each),
     OTOLOD and OTOLDO (11 each), OTOLER and OPOZNIEJSZY (2 each)), and the
     previous device's, read from V_ZI on. */
  DECLARE VARIABLE V_ZC_BIEZ VARCHAR(32000) = '';
  DECLARE VARIABLE V_ZC_POPRZ VARCHAR(32000) = '';
  DECLARE VARIABLE V_ZC_GRUPA INTEGER;
  DECLARE VARIABLE V_ZI INTEGER;
  DECLARE VARIABLE V_ZJ INTEGER;
  DECLARE VARIABLE V_ZN SMALLINT;
  /* The same for POPRZEDNI_OBCHOD, whose answer holds for the whole group:
     each device's answers, the moment asked (24) and the answer (24, blank
     for none), in time order, and the previous device's, read from V_PI on;
     the device's own latest answer, and the one it asks now. */
  DECLARE VARIABLE V_PC_BIEZ VARCHAR(32000) = '';
  DECLARE VARIABLE V_PC_POPRZ VARCHAR(32000) = '';
  DECLARE VARIABLE V_PI INTEGER;
  DECLARE VARIABLE V_PC_OD TIMESTAMP;
  DECLARE VARIABLE V_PC_WYNIK TIMESTAMP;
  DECLARE VARIABLE V_PO_OD TIMESTAMP;
  DECLARE VARIABLE V_PO_WYNIK TIMESTAMP;
  DECLARE VARIABLE V_PO_NOWY TIMESTAMP;
  DECLARE VARIABLE V_ZAPYTANY SMALLINT;
  /* the device's latest readings of two round points */
  DECLARE VARIABLE V_A_KOD INTEGER;
  DECLARE VARIABLE V_A_CHWILA TIMESTAMP;
  DECLARE VARIABLE V_B_KOD INTEGER;
  DECLARE VARIABLE V_B_CHWILA TIMESTAMP;
  /* the device's latest round-point start and complete round end, as
     POPRZEDNI_OBCHOD tells them, where its readings show them */
  DECLARE VARIABLE V_PROSTE SMALLINT;
  DECLARE VARIABLE V_OS_KOD INTEGER;
  DECLARE VARIABLE V_OS_DATA DATE;
  DECLARE VARIABLE V_OS_OTWARTY SMALLINT;
  DECLARE VARIABLE V_KONIEC_WLASNY TIMESTAMP;
  DECLARE VARIABLE V_Z_H_ID INTEGER;
  DECLARE VARIABLE V_K_WYNIK INTEGER;
  DECLARE VARIABLE V_K_DO TIMESTAMP;
  DECLARE VARIABLE V_K_TOLDO INTEGER;
  DECLARE VARIABLE V_K_TOLER INTEGER;
  DECLARE VARIABLE V_S_Z_WYNIK INTEGER;
  DECLARE VARIABLE V_S_Z_DO TIMESTAMP;
  DECLARE VARIABLE V_S_Z_TOLDO INTEGER;
  DECLARE VARIABLE V_S_WAZNY_DO TIMESTAMP;
  DECLARE VARIABLE V_S_WAZNY_PRZED TIMESTAMP;
  /* checking a round */
  DECLARE VARIABLE V_TOL INTEGER;
  DECLARE VARIABLE V_BLEDY INTEGER;
  DECLARE VARIABLE V_KONIEC_SPOZN INTEGER;
  DECLARE VARIABLE V_WCZESNIEJ INTEGER;
  DECLARE VARIABLE V_KONIEC_CZEKA SMALLINT;
  DECLARE VARIABLE V_GRANICZNY_STARTU SMALLINT;
  DECLARE VARIABLE V_P_PUNKT INTEGER;
  DECLARE VARIABLE V_P_NAZWA VARCHAR(130);
  DECLARE VARIABLE V_P_STATUS VARCHAR(30);
  DECLARE VARIABLE V_P_SPOZN INTEGER;
  DECLARE VARIABLE V_P_DATA DATE;
  DECLARE VARIABLE V_P_CZAS TIME;
  DECLARE VARIABLE V_P_WSK INTEGER;
  DECLARE C_WIERSZE CURSOR FOR (
    SELECT P.PUNKT, P.NAZWA_PUNKTU, P.STATUS, P.SPOZNIENIE, P.DATA_ZDARZENIA, P.CZAS_ZDARZENIA,
           P.WIELOKROTNY
    FROM PUNKTY_OBCHODU_LICZONE(:V_S_H_ID, :I_CZYTNIK_NR, :V_S_DATA, :V_S_CZAS, :V_DATA,
                                :V_CZAS, :V_TOL, :V_GRUPA, :V_S_ID, :V_ID) P
    ORDER BY P.DATA_ZDARZENIA NULLS FIRST, P.CZAS_ZDARZENIA NULLS FIRST, P.KOLEJNOSC);
  /* the last round examined, for the scratch tables */
  DECLARE VARIABLE V_O_H_ID INTEGER;
  DECLARE VARIABLE V_O_S_DATA DATE;
  DECLARE VARIABLE V_O_S_CZAS TIME;
  DECLARE VARIABLE V_O_K_DATA DATE;
  DECLARE VARIABLE V_O_K_CZAS TIME;
  DECLARE VARIABLE V_O_TOL INTEGER;
  DECLARE VARIABLE V_O_S_ID INTEGER;
  DECLARE VARIABLE V_O_K_ID INTEGER;
  DECLARE VARIABLE V_O_CZYTNIK INTEGER;
  DECLARE VARIABLE V_O_GRUPA INTEGER;
  DECLARE VARIABLE V_WIERSZE INTEGER;
  /* the schedule of the open round, as ELEMENTY_HARMONOGRAMU holds it */
  DECLARE VARIABLE V_E_H_ID INTEGER;
  DECLARE VARIABLE V_E_LICZBA INTEGER;
  DECLARE VARIABLE V_E_PUNKTY VARCHAR(8000);
  DECLARE VARIABLE V_E_STAN VARCHAR(12000);
  DECLARE VARIABLE V_E_KLUCZE VARCHAR(12000);
  DECLARE VARIABLE V_E_ELEMENTY VARCHAR(24000);
  DECLARE VARIABLE V_E_WSZYSTKIE VARCHAR(8000);
  DECLARE VARIABLE V_E_PLAN_KONCA INTEGER;
  DECLARE VARIABLE V_E_TOL_KONCA INTEGER;
  DECLARE VARIABLE V_E_NAZWY VARCHAR(16000);
  /* the schedule held before it, and room for a swap */
  DECLARE VARIABLE V_F_H_ID INTEGER;
  DECLARE VARIABLE V_F_LICZBA INTEGER;
  DECLARE VARIABLE V_F_PUNKTY VARCHAR(8000);
  DECLARE VARIABLE V_F_STAN VARCHAR(12000);
  DECLARE VARIABLE V_F_KLUCZE VARCHAR(12000);
  DECLARE VARIABLE V_F_ELEMENTY VARCHAR(24000);
  DECLARE VARIABLE V_F_WSZYSTKIE VARCHAR(8000);
  DECLARE VARIABLE V_F_PLAN_KONCA INTEGER;
  DECLARE VARIABLE V_F_TOL_KONCA INTEGER;
  DECLARE VARIABLE V_F_NAZWY VARCHAR(16000);
  DECLARE VARIABLE V_T_H_ID INTEGER;
  DECLARE VARIABLE V_T_LICZBA INTEGER;
  DECLARE VARIABLE V_T_PUNKTY VARCHAR(8000);
  DECLARE VARIABLE V_T_STAN VARCHAR(12000);
  DECLARE VARIABLE V_T_KLUCZE VARCHAR(12000);
  DECLARE VARIABLE V_T_ELEMENTY VARCHAR(24000);
  DECLARE VARIABLE V_T_WSZYSTKIE VARCHAR(8000);
  DECLARE VARIABLE V_T_PLAN_KONCA INTEGER;
  DECLARE VARIABLE V_T_TOL_KONCA INTEGER;
  DECLARE VARIABLE V_T_NAZWY VARCHAR(16000);
  DECLARE VARIABLE V_INCYDENTY VARCHAR(8000);
  DECLARE VARIABLE V_XI VARCHAR(8000);
  /* the round compared: 1 interrupted, 2 complete; a start opening one */
  DECLARE VARIABLE V_POROWNAJ SMALLINT;
  DECLARE VARIABLE V_NOWY SMALLINT;
  /* its walk */
  DECLARE VARIABLE V_W_KOLEJNOSCI SMALLINT;
  DECLARE VARIABLE V_PROSTY SMALLINT;
  DECLARE VARIABLE V_R_STAN VARCHAR(12000);
  DECLARE VARIABLE V_R_WIERSZE VARCHAR(24000) = '';
  DECLARE VARIABLE V_R_KOD INTEGER;
  DECLARE VARIABLE V_R_WSK INTEGER;
  DECLARE VARIABLE V_R_DATA DATE;
  DECLARE VARIABLE V_R_CZAS TIME;
  DECLARE VARIABLE V_R_STATUS VARCHAR(3);
  DECLARE VARIABLE V_R_SPOZN INTEGER;
  DECLARE VARIABLE V_R_TOL INTEGER;
  DECLARE VARIABLE V_MIEJSCE INTEGER;
  DECLARE VARIABLE V_SLOT INTEGER;
  DECLARE VARIABLE V_ILE INTEGER;
  DECLARE VARIABLE V_ELEMENT INTEGER;
  DECLARE VARIABLE V_NASTEPNY INTEGER;
  DECLARE VARIABLE V_POZ INTEGER;
  DECLARE VARIABLE V_OSTATNIE TIMESTAMP;
  DECLARE VARIABLE V_OST_DATA DATE;
  DECLARE VARIABLE V_OST_CZAS TIME;
  DECLARE VARIABLE V_PLAN INTEGER;
  DECLARE VARIABLE V_MINUTY INTEGER;
  DECLARE VARIABLE V_I INTEGER;
  DECLARE VARIABLE V_BIT BIGINT;
  DECLARE VARIABLE V_ODCZYTANE BIGINT;
  DECLARE VARIABLE V_WSK_BITY BIGINT;
  DECLARE VARIABLE V_Y_DATA DATE;
  DECLARE VARIABLE V_Y_CZAS TIME;
  DECLARE VARIABLE V_Y_POZ INTEGER;
  /* the round's readings the schedule does not name */
  DECLARE VARIABLE V_X_WIERSZE VARCHAR(32000) = '';
  DECLARE VARIABLE V_X_I INTEGER;
  DECLARE VARIABLE V_X_POZ INTEGER;
  DECLARE VARIABLE V_X_DATA DATE;
  DECLARE VARIABLE V_X_CZAS TIME;
  DECLARE VARIABLE V_X_DLUGOSC INTEGER;
  DECLARE VARIABLE V_R_NAZWA VARCHAR(30);
BEGIN
  I_DATA_OD = DATA_OD;
  I_DATA_DO = DATA_DO;
  ZAKRES_OD = DATA_OD;
  ZAKRES_DO = DATA_DO;
  NR_KOLEJNY = 0;
  FOR SELECT C FROM (
        SELECT GS_CZYTNIK AS C, GRUPSZCZ_ID AS K FROM GRUPA_SZCZ
        WHERE :CZYTNIK_NR IS NULL AND (:GRUPA_NR IS NULL OR GS_GRUPA = :GRUPA_NR)
        UNION ALL
        SELECT CAST(:CZYTNIK_NR AS INTEGER), 0 FROM RDB$DATABASE WHERE :CZYTNIK_NR IS NOT NULL)
      ORDER BY C, K
      INTO :I_CZYTNIK_NR
  DO
  BEGIN
    CZYTNIK_NO = I_CZYTNIK_NR;
    NR_OBCHODU = 0;
    NAZWA_OBCHODU = '';
    /* What a device's readings tell; the schedules' texts and range
       look-ups hold for every device of the schedule's group. */
    V_NAZWA_CZYTNIKA = NULL;
    V_H_NUMER = NULL;
    V_OTWARTY = 0;
    V_KONIEC_CZEKA = 0;
    V_OS_KOD = NULL;
    V_OS_OTWARTY = 0;
    V_KONIEC_WLASNY = NULL;
    V_A_KOD = NULL;
    V_A_CHWILA = NULL;
    V_B_KOD = NULL;
    V_B_CHWILA = NULL;

    /* A device listed in several groups goes by its first membership, for
       its group and for its name alike. */
    V_GRUPA = -1;
    SELECT FIRST 1 GS_GRUPA, GS_NAZWA FROM GRUPA_SZCZ
    WHERE GS_CZYTNIK = :I_CZYTNIK_NR
    ORDER BY GRUPSZCZ_ID
    INTO :V_GRUPA, :V_NAZWA_CZYTNIKA;
    IF (V_GRUPA IS DISTINCT FROM V_ZC_GRUPA) THEN
    BEGIN
      V_ZC_POPRZ = '';
      V_PC_POPRZ = '';
      /* What the group's settings and points tell holds for each of its
         devices: read again only when the device before was of another
         group. */
      V_TOL_DOMYSLNA = 0;
      SELECT COALESCE(G_DOMYSLNA_TOLERANCJA, 0) FROM GRUPA WHERE GRUPA_ID = :V_GRUPA
      INTO :V_TOL_DOMYSLNA;
      SELECT OKODY FROM INCYDENTY_GRUPY(:V_GRUPA) INTO :V_INCYDENTY;
      /* The incident points whose readings inside a round ODCZYTY_OBCE_OBCHODU
         marks "XI", "|code|code|"; NULL when there are too many for the text. */
      V_XI = '|';
      FOR SELECT DISTINCT I.I_KODKARTY FROM INFO I
          WHERE I.I_WERSJA = 1 AND I.I_GRUPA = :V_GRUPA AND TRIM(I.I_INCYDENT) = 'T'
            AND I.I_KODKARTY >= 32
          INTO :V_KOD
      DO
        IF (CHAR_LENGTH(V_XI) < 7980) THEN
          V_XI = V_XI || V_KOD || '|';
        ELSE
          V_XI = NULL;
      /* The readings below hold every round-point reading of the device that
         POPRZEDNI_OBCHOD looks at only when every round point of the group
         names a schedule. */
      V_PROSTE = IIF(EXISTS (SELECT 1 FROM INFO I
                             WHERE I.I_WERSJA = 1 AND I.I_GRUPA = :V_GRUPA AND I.I_OBCHODOWY = 'T'
                               AND COALESCE(I.I_HARMONOGRAM, 0) <= 0), 0, 1);
    END
    ELSE
    BEGIN
      IF (V_ZC_BIEZ <> '') THEN
        V_ZC_POPRZ = V_ZC_BIEZ;
      IF (V_PC_BIEZ <> '') THEN
        V_PC_POPRZ = V_PC_BIEZ;
    END
    V_ZC_BIEZ = '';
    V_PC_BIEZ = '';
    V_ZC_GRUPA = V_GRUPA;
    V_ZI = 0;
    V_PI = 0;
    V_PC_OD = NULL;
    V_PO_OD = NULL;
    /* The device's readings of round points. */
    FOR SELECT K.K_KODKARTY, I.I_NAZWAKARTY, I.I_HARMONOGRAM, K.K_WSKAZNIK,
               K.K_DATAZDARZENIA, K.K_CZASZDARZENIA, K.KARTA_ID
        FROM INFO I
        JOIN KARTA K ON K.K_CZYTNIK = :I_CZYTNIK_NR AND K.K_KODKARTY = I.I_KODKARTY
                    AND K.K_DATAZDARZENIA BETWEEN CAST(:I_DATA_OD AS DATE) AND CAST(:I_DATA_DO AS DATE)
        WHERE I.I_WERSJA = 1 AND I.I_GRUPA = :V_GRUPA AND I.I_OBCHODOWY = 'T' AND I.I_HARMONOGRAM > 0
          AND K.K_DATAZDARZENIA + K.K_CZASZDARZENIA BETWEEN :I_DATA_OD AND :I_DATA_DO
        /* From the group's round points to the device's readings of each
           over the period, rather than along all of the device's readings;
           two descriptions of one point follow the order of their records. */
        PLAN SORT (JOIN (I INDEX (INFO_OBCH), K INDEX (KARTA_CZYTNIK_KOD)))
        ORDER BY K.K_DATAZDARZENIA, K.K_CZASZDARZENIA, K.KARTA_ID, I.RDB$DB_KEY
        INTO :V_KOD, :V_NAZWA, :V_NUMER, :V_WSK, :V_DATA, :V_CZAS, :V_ID
    DO
    BEGIN
      /* The end row of the round completed by the reading before, held back
         until now: a start of the same point within the end's range
         occurrence shows a later round in it without a look-up. */
      IF (V_KONIEC_CZEKA = 1) THEN
      BEGIN
        V_KONIEC_CZEKA = 0;
        V_WCZESNIEJ = 0;
        IF (V_K_WYNIK = 1 AND (V_WSK = 0 AND V_KOD = PUNKT AND V_DATA + V_CZAS <= V_K_DO) IS NOT TRUE) THEN
          EXECUTE PROCEDURE PZAKONCZENIE_ZAKRESU(:DATA_ZDARZENIA + :CZAS_ZDARZENIA, :PUNKT, :V_GRUPA,
                                                 :V_K_WYNIK, :V_K_DO, :V_K_TOLDO)
          RETURNING_VALUES :V_WCZESNIEJ;
        STATUS = CAST(V_WCZESNIEJ AS VARCHAR(20));
        IF (HARM_NR <= 0 OR NR_HARMONOGR = HARM_NR) THEN
        BEGIN
          NR_KOLEJNY = NR_KOLEJNY + 1;
          SUSPEND;
        END
      END

      V_POROWNAJ = 0;
      V_NOWY = 0;
      IF (V_WSK = 0) THEN
      BEGIN
        /* A start: only of an active schedule of the group. Most starts
           name the schedule of the start before them, whose header is then
           at hand already. */
        IF (V_NUMER IS DISTINCT FROM V_H_NUMER) THEN
        BEGIN
          V_H_ID = NULL;
          SELECT FIRST 1 HARMONOGRAM_N_ID, HN_NAZWA, COALESCE(HN_TOLERANCJA, 0),
                 COALESCE(HN_CZASOBCHODOW, 0)
          FROM HARMONOGRAM_N
          WHERE HN_GRUPA = :V_GRUPA AND HN_NUMER = :V_NUMER
            AND (HN_SKASOWANY IS NULL OR HN_SKASOWANY = 0)
          ORDER BY HARMONOGRAM_N_ID
          INTO :V_H_ID, :V_H_NAZWA, :V_H_TOL, :V_H_ODSTEP;
          V_H_NUMER = V_NUMER;
        END

        IF (V_H_ID IS NOT NULL) THEN
        BEGIN
          /* The start's range occurrence: the look-up of an earlier start of
             the day holds for it where that look-up says so (those of a
             day's rounds within one occurrence). */
          IF ((V_H_ID = V_Z_H_ID AND V_DATA + V_CZAS BETWEEN V_Z_CHWILA AND V_Z_WAZNY_DO
               AND (V_Z_WAZNY_PRZED IS NULL OR V_DATA + V_CZAS < V_Z_WAZNY_PRZED)) IS NOT TRUE) THEN
          BEGIN
            /* Or one of the previous device's (see V_ZC_POPRZ), those of
               earlier days passed over for good. */
            V_ZN = 0;
            V_ZJ = V_ZI;
            WHILE (V_ZN = 0 AND V_ZJ < CHAR_LENGTH(V_ZC_POPRZ)) DO
            BEGIN
              V_Z_CHWILA = CAST(SUBSTRING(V_ZC_POPRZ FROM V_ZJ + 1 FOR 24) AS TIMESTAMP);
              IF (CAST(V_Z_CHWILA AS DATE) > V_DATA) THEN
                LEAVE;
              V_Z_WAZNY_DO = CAST(SUBSTRING(V_ZC_POPRZ FROM V_ZJ + 25 FOR 24) AS TIMESTAMP);
              V_Z_WAZNY_PRZED = CAST(NULLIF(SUBSTRING(V_ZC_POPRZ FROM V_ZJ + 49 FOR 24), '')
                                     AS TIMESTAMP);
              IF (V_Z_WAZNY_DO < V_DATA + V_CZAS AND V_ZJ = V_ZI) THEN
                V_ZI = V_ZI + 159;
              ELSE IF (V_DATA + V_CZAS BETWEEN V_Z_CHWILA AND V_Z_WAZNY_DO
                       AND (V_Z_WAZNY_PRZED IS NULL OR V_DATA + V_CZAS < V_Z_WAZNY_PRZED)
                       AND CAST(SUBSTRING(V_ZC_POPRZ FROM V_ZJ + 73 FOR 11) AS INTEGER) = V_H_ID) THEN
                V_ZN = 1;
              IF (V_ZN = 0) THEN
                V_ZJ = V_ZJ + 159;
            END
            IF (V_ZN = 1) THEN
            BEGIN
              V_Z_WYNIK = CAST(NULLIF(SUBSTRING(V_ZC_POPRZ FROM V_ZJ + 84 FOR 2), '') AS INTEGER);
              V_Z_OD = CAST(NULLIF(SUBSTRING(V_ZC_POPRZ FROM V_ZJ + 86 FOR 24), '') AS TIMESTAMP);
              V_Z_DO = CAST(NULLIF(SUBSTRING(V_ZC_POPRZ FROM V_ZJ + 110 FOR 24), '') AS TIMESTAMP);
              V_Z_TOLOD = CAST(NULLIF(SUBSTRING(V_ZC_POPRZ FROM V_ZJ + 134 FOR 11), '') AS INTEGER);
              V_Z_TOLDO = CAST(NULLIF(SUBSTRING(V_ZC_POPRZ FROM V_ZJ + 145 FOR 11), '') AS INTEGER);
              V_Z_TOLER = CAST(NULLIF(SUBSTRING(V_ZC_POPRZ FROM V_ZJ + 156 FOR 2), '') AS INTEGER);
              V_Z_POZNIEJSZY = CAST(NULLIF(SUBSTRING(V_ZC_POPRZ FROM V_ZJ + 158 FOR 2), '')
                                    AS INTEGER);
            END
            ELSE
            BEGIN
              SELECT ORESULT, ODATAOD, ODATADO, OTOLOD, OTOLDO, OTOLER, OPOZNIEJSZY, OWAZNY_DO,
                     OWAZNY_PRZED
              FROM ZAKRES_ODCZYTU(:V_DATA + :V_CZAS, :V_H_ID)
              INTO :V_Z_WYNIK, :V_Z_OD, :V_Z_DO, :V_Z_TOLOD, :V_Z_TOLDO, :V_Z_TOLER,
                   :V_Z_POZNIEJSZY, :V_Z_WAZNY_DO, :V_Z_WAZNY_PRZED;
              V_Z_CHWILA = V_DATA + V_CZAS;
            END
            V_Z_H_ID = V_H_ID;
            IF (V_Z_WAZNY_DO IS NOT NULL AND CHAR_LENGTH(V_ZC_BIEZ) <= 32000 - 159) THEN
              V_ZC_BIEZ = V_ZC_BIEZ || RPAD(CAST(V_Z_CHWILA AS VARCHAR(24)), 24)
                          || RPAD(CAST(V_Z_WAZNY_DO AS VARCHAR(24)), 24)
                          || RPAD(COALESCE(CAST(V_Z_WAZNY_PRZED AS VARCHAR(24)), ''), 24)
                          || LPAD(V_Z_H_ID, 11) || COALESCE(LPAD(V_Z_WYNIK, 2), '  ')
                          || RPAD(COALESCE(CAST(V_Z_OD AS VARCHAR(24)), ''), 24)
                          || RPAD(COALESCE(CAST(V_Z_DO AS VARCHAR(24)), ''), 24)
                          || COALESCE(LPAD(V_Z_TOLOD, 11), RPAD('', 11))
                          || COALESCE(LPAD(V_Z_TOLDO, 11), RPAD('', 11))
                          || COALESCE(LPAD(V_Z_TOLER, 2), '  ')
                          || COALESCE(LPAD(V_Z_POZNIEJSZY, 2), '  ');
          END
          /* Outside every range only a schedule's interval gives a start
             lateness (see PSPOZNIENIE_ZAKRESU). */
          IF (V_Z_WYNIK <> 1 AND (V_NUMER > 16 AND V_H_ODSTEP <> 0) IS NOT TRUE) THEN
          BEGIN
            V_SPOZN = 0;
            V_PIERWSZY = 0;
            V_ZAPYTANY = 0;
          END
          ELSE
          BEGIN
            /* The previous device's latest answer of POPRZEDNI_OBCHOD before the
               start (see V_PC_POPRZ), or the device's own, whichever is later. */
            WHILE (V_PI < CHAR_LENGTH(V_PC_POPRZ)
                   AND CAST(SUBSTRING(V_PC_POPRZ FROM V_PI + 1 FOR 24) AS TIMESTAMP) < V_DATA + V_CZAS) DO
            BEGIN
              V_PC_OD = CAST(SUBSTRING(V_PC_POPRZ FROM V_PI + 1 FOR 24) AS TIMESTAMP);
              V_PC_WYNIK = CAST(NULLIF(SUBSTRING(V_PC_POPRZ FROM V_PI + 25 FOR 24), '') AS TIMESTAMP);
              V_PI = V_PI + 48;
            END
            EXECUTE PROCEDURE PSPOZNIENIE_ZAKRESU(
                :I_DATA_OD, :V_DATA + :V_CZAS, :V_H_ID, :V_NUMER, :V_H_ODSTEP,
                IIF(:V_NUMER > 16, :V_H_TOL, :V_TOL_DOMYSLNA), :V_KOD, :V_GRUPA,
                :V_ID, :V_Z_WYNIK, :V_Z_OD, :V_Z_TOLOD, :V_Z_POZNIEJSZY,
                IIF(:V_KOD = :V_A_KOD, :V_A_CHWILA, IIF(:V_KOD = :V_B_KOD, :V_B_CHWILA, NULL)),
                :V_KONIEC_WLASNY,
                IIF(:V_PC_OD > :V_PO_OD OR :V_PO_OD IS NULL, :V_PC_OD, :V_PO_OD),
                IIF(:V_PC_OD > :V_PO_OD OR :V_PO_OD IS NULL, :V_PC_WYNIK, :V_PO_WYNIK))
            RETURNING_VALUES :V_SPOZN, :V_PIERWSZY, :V_PO_NOWY, :V_ZAPYTANY;
          END
          IF (V_ZAPYTANY = 1) THEN
          BEGIN
            V_PO_OD = V_DATA + V_CZAS;
            V_PO_WYNIK = V_PO_NOWY;
            IF (CHAR_LENGTH(V_PC_BIEZ) <= 32000 - 48) THEN
              V_PC_BIEZ = V_PC_BIEZ || RPAD(CAST(V_PO_OD AS VARCHAR(24)), 24)
                          || RPAD(COALESCE(CAST(V_PO_WYNIK AS VARCHAR(24)), ''), 24);
          END

          IF (V_OTWARTY = 1) THEN
          BEGIN
            /* The open round was interrupted: its start, its points up to
               the new start, and a row closing it at the new start. */
            PUNKT = V_S_KOD;
            NAZWA_PUNKTU = V_S_NAZWA;
            STATUS = 'Y';
            DATA_ZDARZENIA = V_S_DATA;
            CZAS_ZDARZENIA = V_S_CZAS;
            NR_HARMONOGR = V_S_H_NR;
            ID_HARMONOGR = V_S_H_ID;
            NAZWA_HARMONOGR = V_S_H_NAZWA;
            NR_OBCHODU = V_S_KOD;
            WIELOKROTNY = 0;
            POCZATEKID = V_S_ID;
            SPOZNIENIE = V_S_SPOZN;
            GRANICZNY = IIF(V_S_TOLER = 0, 2, 1);
            IF (HARM_NR <= 0 OR NR_HARMONOGR = HARM_NR) THEN
            BEGIN
              NR_KOLEJNY = NR_KOLEJNY + 1;
              SUSPEND;
            END

            V_POROWNAJ = 1;
          END
          V_NOWY = 1;
        END
      END
      ELSE IF (V_WSK = 1 AND V_OTWARTY = 1 AND V_NUMER = V_S_H_NR) THEN
      BEGIN
        /* The round is complete. */
        V_OTWARTY = 0;
        NR_OBCHODU = V_KOD;
        NAZWA_OBCHODU = V_NAZWA;
        V_GRANICZNY_STARTU = IIF(V_S_TOLER = 0, 2, 1);
        /* The end's range occurrence: most rounds end where their start's
           look-up holds. */
        IF (V_DATA + V_CZAS BETWEEN V_S_DATA + V_S_CZAS AND V_S_WAZNY_DO
            AND (V_S_WAZNY_PRZED IS NULL OR V_DATA + V_CZAS < V_S_WAZNY_PRZED)) THEN
        BEGIN
          V_K_WYNIK = V_S_Z_WYNIK;
          V_K_DO = V_S_Z_DO;
          V_K_TOLDO = V_S_Z_TOLDO;
          V_K_TOLER = V_S_TOLER;
        END
        ELSE
          SELECT ORESULT, ODATADO, OTOLDO, OTOLER
          FROM ZAKRES_ODCZYTU(:V_DATA + :V_CZAS, :V_S_H_ID)
          INTO :V_K_WYNIK, :V_K_DO, :V_K_TOLDO, :V_K_TOLER;
        IF (V_K_TOLER = 0) THEN
          V_GRANICZNY_STARTU = V_GRANICZNY_STARTU + 2;
        IF (V_S_PIERWSZY = 1) THEN
          V_GRANICZNY_STARTU = -V_GRANICZNY_STARTU;

        V_POROWNAJ = 2;
      END

      /* A round to compare: the open one, interrupted by the start just met
         or completed by the reading just met; the reading is its end. */
      IF (V_POROWNAJ > 0) THEN
      BEGIN
        V_TOL = IIF(V_S_H_NR <= 16, V_TOL_DOMYSLNA, V_S_H_TOL);
        V_O_H_ID = V_S_H_ID;
        V_O_S_DATA = V_S_DATA;
        V_O_S_CZAS = V_S_CZAS;
        V_O_K_DATA = V_DATA;
        V_O_K_CZAS = V_CZAS;
        V_O_TOL = V_TOL;
        V_O_S_ID = V_S_ID;
        V_O_K_ID = V_ID;
        V_O_CZYTNIK = I_CZYTNIK_NR;
        V_O_GRUPA = V_GRUPA;

        /* Most rounds reach the schedule's elements in their order, some left
           out: such a round is compared in one walk over its readings in time
           order, against the schedule as ELEMENTY_HARMONOGRAMU holds it. Each
           reading of a schedule point counts up its point's readings and,
           when that count is the place of an element of the point, is that
           element's arrival; readings of points from code 21 other than
           incidents number the positions. Elements passed over before an
           arrival are missed, unless one of them arrives later: a round
           reaching an element after a later one, a schedule too long for the
           texts and a group with too many incident points go through
           PUNKTY_OBCHODU_WIERSZE. V_R_WIERSZE holds the rows of elements not
           reached well, in element order, each the element (6), its status
           (3), lateness (11), date (10) and time (13); the lateness, date and
           time blank for none. A schedule that names each point once keeps
           the readings' state in bits instead of V_R_STAN: which points were
           read, and whether the last reading of each had indicator 1. */
        V_W_KOLEJNOSCI = IIF(V_E_LICZBA < 0 OR V_INCYDENTY IS NULL OR V_XI IS NULL, 0, 1);
        V_PROSTY = IIF(V_E_LICZBA <= 62 AND CHAR_LENGTH(V_E_PUNKTY) = 13 * V_E_LICZBA, 1, 0);
        /* The long texts are set only where needed: an assignment costs by
           their declared length. */
        IF (V_PROSTY = 0) THEN
          V_R_STAN = V_E_STAN;
        IF (V_R_WIERSZE <> '') THEN
          V_R_WIERSZE = '';
        V_NASTEPNY = 0;
        V_POZ = 0;
        IF (V_X_WIERSZE <> '') THEN
          V_X_WIERSZE = '';
        V_BLEDY = 0;
        V_OST_DATA = NULL;
        V_OST_CZAS = NULL;
        V_ODCZYTANE = 0;
        V_WSK_BITY = 0;
        V_OSTATNIE = V_S_DATA + V_S_CZAS;
        IF (V_W_KOLEJNOSCI = 1) THEN
        FOR SELECT K.K_KODKARTY, K.K_WSKAZNIK, K.K_DATAZDARZENIA, K.K_CZASZDARZENIA, K.K_NAZWA
            FROM KARTA K
            WHERE K.K_CZYTNIK = :I_CZYTNIK_NR AND K.KARTA_ID > :V_S_ID AND K.KARTA_ID < :V_ID
            ORDER BY K.K_DATAZDARZENIA, K.K_CZASZDARZENIA, K.KARTA_ID
            INTO :V_R_KOD, :V_R_WSK, :V_R_DATA, :V_R_CZAS, :V_R_NAZWA
        DO
        BEGIN
          V_MIEJSCE = POSITION('|' || LPAD(V_R_KOD, 11) IN V_E_PUNKTY);
          IF (V_MIEJSCE = 0 OR V_MIEJSCE IS NULL) THEN
          BEGIN
            /* Not a point of the schedule's elements. A reading the schedule
               does not name at all, of a point from code 32 or of a system
               event a guard can cause on the way, gets a row of its own, as
               ODCZYTY_OBCE_OBCHODU gives it: "XI" for an incident point, an
               error "X" for the others. V_X_WIERSZE holds those rows, each
               the code and the indicator (11 each), the status (2), date
               (10), time (13) and the reading's name (its length in 2, -1
               for none, and 30). */
            IF (V_R_KOD > 20 AND POSITION('|' || V_R_KOD || '|' IN V_INCYDENTY) = 0) THEN
              V_POZ = V_POZ + 1;
            IF ((V_R_KOD >= 32 OR V_R_KOD IN (3, 6, 7, 9, 10, 15, 16, 17, 18))
                AND POSITION('|' || V_R_KOD || '|' IN V_E_WSZYSTKIE) = 0) THEN
            BEGIN
              IF (CHAR_LENGTH(V_X_WIERSZE) > 32000 - 79) THEN
              BEGIN
                V_W_KOLEJNOSCI = 0;
                LEAVE;
              END
              V_R_STATUS = IIF(V_R_KOD >= 32 AND POSITION('|' || V_R_KOD || '|' IN V_XI) > 0,
                               'XI', 'X');
              V_X_WIERSZE = V_X_WIERSZE || LPAD(V_R_KOD, 11) || COALESCE(LPAD(V_R_WSK, 11), RPAD('', 11))
                            || RPAD(V_R_STATUS, 2)
                            || RPAD(COALESCE(CAST(V_R_DATA AS VARCHAR(10)), ''), 10)
                            || RPAD(COALESCE(CAST(V_R_CZAS AS VARCHAR(13)), ''), 13)
                            || COALESCE(LPAD(CHAR_LENGTH(V_R_NAZWA), 2), '-1')
                            || RPAD(COALESCE(V_R_NAZWA, ''), 30);
              V_BLEDY = V_BLEDY + IIF(V_R_STATUS = 'X' AND V_R_KOD > 20, 1, 0);
            END
          END
          ELSE
          BEGIN
            IF (SUBSTRING(V_E_PUNKTY FROM V_MIEJSCE + 12 FOR 1) = 'T') THEN
              V_POZ = V_POZ + 1;
            V_SLOT = (V_MIEJSCE - 1) / 13;
            IF (V_PROSTY = 1) THEN
            BEGIN
              /* Each point once: the point's first reading arrives for its
                 element, whose number is its slot. An indicator other than 0
                 and 1 does not fit the bits. */
              IF (V_R_WSK > 1) THEN
              BEGIN
                V_W_KOLEJNOSCI = 0;
                LEAVE;
              END
              V_BIT = BIN_SHL(CAST(1 AS BIGINT), V_SLOT);
              V_WSK_BITY = IIF(V_R_WSK = 1, BIN_OR(V_WSK_BITY, V_BIT),
                               BIN_AND(V_WSK_BITY, BIN_NOT(V_BIT)));
              V_ELEMENT = IIF(BIN_AND(V_ODCZYTANE, V_BIT) = 0, V_SLOT, -1);
              V_ODCZYTANE = BIN_OR(V_ODCZYTANE, V_BIT);
            END
            ELSE
            BEGIN
              V_ELEMENT = -1;
              V_ILE = CAST(SUBSTRING(V_R_STAN FROM V_SLOT * 17 + 1 FOR 6) AS INTEGER) + 1;
              V_R_STAN = OVERLAY(V_R_STAN PLACING LPAD(V_ILE, 6) || LPAD(MAXVALUE(COALESCE(V_R_WSK, 0), 0), 11)
                                 FROM V_SLOT * 17 + 1 FOR 17);
              V_MIEJSCE = POSITION('|' || LPAD(V_R_KOD, 11) || LPAD(V_ILE, 6) IN V_E_KLUCZE);
              IF (V_MIEJSCE > 0) THEN
                V_ELEMENT = (V_MIEJSCE - 1) / 18;
            END
            IF (V_ELEMENT >= 0) THEN
            BEGIN
              IF (V_ELEMENT < V_NASTEPNY) THEN
              BEGIN
                V_W_KOLEJNOSCI = 0;
                LEAVE;
              END
              /* The elements passed over are missed: their rows keep the
                 latest arrival before them. */
              WHILE (V_NASTEPNY < V_ELEMENT) DO
              BEGIN
                V_R_WIERSZE = V_R_WIERSZE || LPAD(V_NASTEPNY, 6) || 'P  ' || RPAD('', 11)
                              || RPAD(COALESCE(CAST(V_OST_DATA AS VARCHAR(10)), ''), 10)
                              || RPAD(COALESCE(CAST(V_OST_CZAS AS VARCHAR(13)), ''), 13);
                V_BLEDY = V_BLEDY + IIF(CAST(SUBSTRING(V_E_ELEMENTY FROM V_NASTEPNY * 39 + 1 FOR 11)
                                             AS INTEGER) > 20, 1, 0);
                V_NASTEPNY = V_NASTEPNY + 1;
              END

              /* Late ("W") or early ("S") beyond the tolerance against the
                 planned minutes from the previous arrival. */
              V_PLAN = CAST(SUBSTRING(V_E_ELEMENTY FROM V_ELEMENT * 39 + 12 FOR 11) AS INTEGER);
              V_MINUTY = (V_R_DATA + V_R_CZAS - V_OSTATNIE) * 1440;
              V_OSTATNIE = V_R_DATA + V_R_CZAS;
              V_R_STATUS = 'O';
              V_R_SPOZN = 0;
              IF (V_PLAN > 0) THEN
              BEGIN
                V_R_SPOZN = ABS(V_MINUTY - V_PLAN);
                IF (V_R_SPOZN > IIF(V_S_H_NR <= 16, COALESCE(V_TOL, 0),
                                    CAST(SUBSTRING(V_E_ELEMENTY FROM V_ELEMENT * 39 + 23 FOR 11)
                                         AS INTEGER))) THEN
                  V_R_STATUS = IIF(V_MINUTY > V_PLAN, 'OW', 'OS');
              END
              IF (V_POZ <> V_ELEMENT + 1) THEN
                V_R_STATUS = V_R_STATUS || 'Z';
              IF (V_R_STATUS <> 'O') THEN
              BEGIN
                V_R_WIERSZE = V_R_WIERSZE || LPAD(V_ELEMENT, 6) || RPAD(V_R_STATUS, 3)
                              || COALESCE(LPAD(V_R_SPOZN, 11), RPAD('', 11))
                              || RPAD(COALESCE(CAST(V_R_DATA AS VARCHAR(10)), ''), 10)
                              || RPAD(COALESCE(CAST(V_R_CZAS AS VARCHAR(13)), ''), 13);
                V_BLEDY = V_BLEDY + IIF(V_R_KOD > 20, 1, 0);
              END
              V_OST_DATA = V_R_DATA;
              V_OST_CZAS = V_R_CZAS;
              V_NASTEPNY = V_ELEMENT + 1;
            END
          END
        END

        IF (V_W_KOLEJNOSCI = 1) THEN
        BEGIN
          WHILE (V_NASTEPNY < V_E_LICZBA) DO
          BEGIN
            V_R_WIERSZE = V_R_WIERSZE || LPAD(V_NASTEPNY, 6) || 'P  ' || RPAD('', 11)
                          || RPAD(COALESCE(CAST(V_OST_DATA AS VARCHAR(10)), ''), 10)
                          || RPAD(COALESCE(CAST(V_OST_CZAS AS VARCHAR(13)), ''), 13);
            V_BLEDY = V_BLEDY + IIF(CAST(SUBSTRING(V_E_ELEMENTY FROM V_NASTEPNY * 39 + 1 FOR 11)
                                         AS INTEGER) > 20, 1, 0);
            V_NASTEPNY = V_NASTEPNY + 1;
          END

          IF (V_POROWNAJ = 2) THEN
          BEGIN
            /* The end lateness, from the last arrival. */
            V_PLAN = V_E_PLAN_KONCA;
            V_R_TOL = IIF(V_S_H_NR <= 16, COALESCE(V_TOL, 0), V_E_TOL_KONCA);
            V_KONIEC_SPOZN = 0;
            IF (V_PLAN > 0) THEN
            BEGIN
              V_MINUTY = (V_DATA + V_CZAS - V_OSTATNIE) * 1440;
              IF (ABS(V_MINUTY - V_PLAN) > V_R_TOL) THEN
                V_KONIEC_SPOZN = V_MINUTY - V_PLAN;
            END
            V_BLEDY = V_BLEDY + IIF(V_KONIEC_SPOZN <> 0, 1, 0);
          END
        END
        ELSE
        BEGIN
          /* The exact way: its rows sorted, the first of them its error count
             ("bledy", no date, order 0). */
          OPEN C_WIERSZE;
          FETCH C_WIERSZE INTO :V_P_PUNKT, :V_P_NAZWA, :V_P_STATUS, :V_P_SPOZN, :V_P_DATA,
                               :V_P_CZAS, :V_P_WSK;
          V_BLEDY = V_P_SPOZN;
        END

        /* A complete round's start row, with its error count, goes first. */
        IF (V_POROWNAJ = 2) THEN
        BEGIN
          PUNKT = V_S_KOD;
          NAZWA_PUNKTU = V_S_NAZWA;
          STATUS = IIF(V_BLEDY > 0, CAST(V_BLEDY AS VARCHAR(20)), 'OK');
          DATA_ZDARZENIA = V_S_DATA;
          CZAS_ZDARZENIA = V_S_CZAS;
          NR_HARMONOGR = V_S_H_NR;
          ID_HARMONOGR = V_S_H_ID;
          NAZWA_HARMONOGR = V_S_H_NAZWA;
          WIELOKROTNY = 0;
          POCZATEKID = V_S_ID;
          SPOZNIENIE = V_S_SPOZN;
          GRANICZNY = V_GRANICZNY_STARTU;
          IF (HARM_NR <= 0 OR NR_HARMONOGR = HARM_NR) THEN
          BEGIN
            NR_KOLEJNY = NR_KOLEJNY + 1;
            SUSPEND;
          END
        END
        GRANICZNY = 0;

        IF (V_W_KOLEJNOSCI = 1) THEN
        BEGIN
          /* The element rows, merged in time order with the rows of readings
             the schedule does not name (these after element rows of the same
             moment). A reached element's multiple flag is the indicator of its
             point's last reading in the round. */
          V_I = 0;
          V_X_I = 0;
          V_Y_POZ = -1;
          V_X_POZ = -1;
          WHILE (V_I < CHAR_LENGTH(V_R_WIERSZE) OR V_X_I < CHAR_LENGTH(V_X_WIERSZE)) DO
          BEGIN
            /* The moment of each list's next row, read once. */
            IF (V_I < CHAR_LENGTH(V_R_WIERSZE) AND V_I <> V_Y_POZ) THEN
            BEGIN
              V_Y_DATA = CAST(NULLIF(SUBSTRING(V_R_WIERSZE FROM V_I + 21 FOR 10), '') AS DATE);
              V_Y_CZAS = CAST(NULLIF(SUBSTRING(V_R_WIERSZE FROM V_I + 31 FOR 13), '') AS TIME);
              V_Y_POZ = V_I;
            END
            IF (V_X_I < CHAR_LENGTH(V_X_WIERSZE) AND V_X_I <> V_X_POZ) THEN
            BEGIN
              V_X_POZ = V_X_I;
              V_X_DATA = CAST(NULLIF(SUBSTRING(V_X_WIERSZE FROM V_X_I + 25 FOR 10), '') AS DATE);
              V_X_CZAS = CAST(NULLIF(SUBSTRING(V_X_WIERSZE FROM V_X_I + 35 FOR 13), '') AS TIME);
            END
            IF (V_I < CHAR_LENGTH(V_R_WIERSZE)
                AND (V_X_I >= CHAR_LENGTH(V_X_WIERSZE) OR V_Y_DATA IS NULL
                     OR (V_X_DATA IS NOT NULL
                         AND (V_Y_DATA < V_X_DATA
                              OR (V_Y_DATA = V_X_DATA
                                  AND (V_Y_CZAS IS NULL
                                       OR (V_X_CZAS IS NOT NULL AND V_Y_CZAS <= V_X_CZAS))))))) THEN
            BEGIN
              V_ELEMENT = CAST(SUBSTRING(V_R_WIERSZE FROM V_I + 1 FOR 6) AS INTEGER);
              STATUS = TRIM(SUBSTRING(V_R_WIERSZE FROM V_I + 7 FOR 3));
              SPOZNIENIE = CAST(NULLIF(SUBSTRING(V_R_WIERSZE FROM V_I + 10 FOR 11), '') AS INTEGER);
              DATA_ZDARZENIA = V_Y_DATA;
              CZAS_ZDARZENIA = V_Y_CZAS;
              V_I = V_I + 43;
              PUNKT = CAST(SUBSTRING(V_E_ELEMENTY FROM V_ELEMENT * 39 + 1 FOR 11) AS INTEGER);
              V_SLOT = CAST(SUBSTRING(V_E_ELEMENTY FROM V_ELEMENT * 39 + 34 FOR 6) AS INTEGER);
              IF (STATUS = 'P') THEN
              BEGIN
                SPOZNIENIE = 0;
                WIELOKROTNY = 1;
              END
              ELSE
                WIELOKROTNY = IIF(V_PROSTY = 1,
                                  IIF(BIN_AND(V_WSK_BITY, BIN_SHL(CAST(1 AS BIGINT), V_SLOT)) = 0, 0, 1),
                                  CAST(SUBSTRING(V_R_STAN FROM V_SLOT * 17 + 7 FOR 11) AS INTEGER));
              V_X_DLUGOSC = CAST(SUBSTRING(V_E_NAZWY FROM V_SLOT * 32 + 1 FOR 2) AS INTEGER);
              NAZWA_PUNKTU = IIF(V_X_DLUGOSC < 0, NULL,
                                 SUBSTRING(V_E_NAZWY FROM V_SLOT * 32 + 3 FOR V_X_DLUGOSC));
            END
            ELSE
            BEGIN
              PUNKT = CAST(SUBSTRING(V_X_WIERSZE FROM V_X_I + 1 FOR 11) AS INTEGER);
              WIELOKROTNY = CAST(NULLIF(SUBSTRING(V_X_WIERSZE FROM V_X_I + 12 FOR 11), '')
                                 AS INTEGER);
              STATUS = TRIM(SUBSTRING(V_X_WIERSZE FROM V_X_I + 23 FOR 2));
              SPOZNIENIE = 0;
              DATA_ZDARZENIA = V_X_DATA;
              CZAS_ZDARZENIA = V_X_CZAS;
              V_X_DLUGOSC = CAST(SUBSTRING(V_X_WIERSZE FROM V_X_I + 48 FOR 2) AS INTEGER);
              NAZWA_PUNKTU = IIF(V_X_DLUGOSC < 0, NULL,
                                 SUBSTRING(V_X_WIERSZE FROM V_X_I + 50 FOR V_X_DLUGOSC));
              V_X_I = V_X_I + 79;
            END
            IF (HARM_NR <= 0 OR NR_HARMONOGR = HARM_NR) THEN
            BEGIN
              NR_KOLEJNY = NR_KOLEJNY + 1;
              SUSPEND;
            END
          END
        END
        ELSE
        BEGIN
          V_KONIEC_SPOZN = 0;
          WHILE (1 = 1) DO
          BEGIN
            FETCH C_WIERSZE INTO :V_P_PUNKT, :V_P_NAZWA, :V_P_STATUS, :V_P_SPOZN, :V_P_DATA,
                                 :V_P_CZAS, :V_P_WSK;
            IF (ROW_COUNT = 0) THEN
              LEAVE;
            IF (V_P_STATUS = 'zakonczenie') THEN
              V_KONIEC_SPOZN = V_P_SPOZN;
            ELSE
            BEGIN
              PUNKT = V_P_PUNKT;
              NAZWA_PUNKTU = V_P_NAZWA;
              STATUS = V_P_STATUS;
              SPOZNIENIE = V_P_SPOZN;
              DATA_ZDARZENIA = V_P_DATA;
              CZAS_ZDARZENIA = V_P_CZAS;
              WIELOKROTNY = V_P_WSK;
              IF (HARM_NR <= 0 OR NR_HARMONOGR = HARM_NR) THEN
              BEGIN
                NR_KOLEJNY = NR_KOLEJNY + 1;
                SUSPEND;
              END
            END
          END
          CLOSE C_WIERSZE;
        END

        IF (V_POROWNAJ = 1) THEN
        BEGIN
          /* The interrupted round closes at the new start. */
          PUNKT = V_S_KOD;
          NAZWA_PUNKTU = V_S_NAZWA;
          STATUS = 'Y';
          DATA_ZDARZENIA = V_DATA;
          CZAS_ZDARZENIA = V_CZAS;
          WIELOKROTNY = 1;
          GRANICZNY = 0;
          SPOZNIENIE = 0;
          IF (HARM_NR <= 0 OR NR_HARMONOGR = HARM_NR) THEN
          BEGIN
            NR_KOLEJNY = NR_KOLEJNY + 1;
            SUSPEND;
          END
        END
        ELSE
        BEGIN
          /* The end row waits for the next reading (see above). */
          PUNKT = V_KOD;
          NAZWA_PUNKTU = V_NAZWA;
          DATA_ZDARZENIA = V_DATA;
          CZAS_ZDARZENIA = V_CZAS;
          SPOZNIENIE = V_KONIEC_SPOZN;
          GRANICZNY = 1;
          WIELOKROTNY = 1;
          V_KONIEC_CZEKA = 1;
        END
      END

      IF (V_NOWY = 1) THEN
      BEGIN
      /* The new round's schedule as its comparison holds it; rounds of two
         schedules often take turns, so the one before is kept too. */
      IF (V_H_ID IS DISTINCT FROM V_E_H_ID) THEN
      BEGIN
        V_T_H_ID = V_F_H_ID;
        V_T_LICZBA = V_F_LICZBA;
        V_T_PUNKTY = V_F_PUNKTY;
        V_T_STAN = V_F_STAN;
        V_T_KLUCZE = V_F_KLUCZE;
        V_T_ELEMENTY = V_F_ELEMENTY;
        V_T_WSZYSTKIE = V_F_WSZYSTKIE;
        V_T_PLAN_KONCA = V_F_PLAN_KONCA;
        V_T_TOL_KONCA = V_F_TOL_KONCA;
        V_T_NAZWY = V_F_NAZWY;
        V_F_H_ID = V_E_H_ID;
        V_F_LICZBA = V_E_LICZBA;
        V_F_PUNKTY = V_E_PUNKTY;
        V_F_STAN = V_E_STAN;
        V_F_KLUCZE = V_E_KLUCZE;
        V_F_ELEMENTY = V_E_ELEMENTY;
        V_F_WSZYSTKIE = V_E_WSZYSTKIE;
        V_F_PLAN_KONCA = V_E_PLAN_KONCA;
        V_F_TOL_KONCA = V_E_TOL_KONCA;
        V_F_NAZWY = V_E_NAZWY;
        IF (V_H_ID = V_T_H_ID) THEN
        BEGIN
          V_E_LICZBA = V_T_LICZBA;
          V_E_PUNKTY = V_T_PUNKTY;
          V_E_STAN = V_T_STAN;
          V_E_KLUCZE = V_T_KLUCZE;
          V_E_ELEMENTY = V_T_ELEMENTY;
          V_E_WSZYSTKIE = V_T_WSZYSTKIE;
          V_E_PLAN_KONCA = V_T_PLAN_KONCA;
          V_E_TOL_KONCA = V_T_TOL_KONCA;
          V_E_NAZWY = V_T_NAZWY;
        END
        ELSE
          SELECT OLICZBA, OPUNKTY, OSTAN, OKLUCZE, OELEMENTY, OWSZYSTKIE, OPLAN_KONCA,
                 OTOL_KONCA, ONAZWY
          FROM ELEMENTY_HARMONOGRAMU(:V_H_ID, :V_GRUPA)
          INTO :V_E_LICZBA, :V_E_PUNKTY, :V_E_STAN, :V_E_KLUCZE, :V_E_ELEMENTY,
               :V_E_WSZYSTKIE, :V_E_PLAN_KONCA, :V_E_TOL_KONCA, :V_E_NAZWY;
        V_E_H_ID = V_H_ID;
      END

      V_OTWARTY = 1;
      V_S_KOD = V_KOD;
      V_S_NAZWA = V_NAZWA;
      V_S_DATA = V_DATA;
      V_S_CZAS = V_CZAS;
      V_S_ID = V_ID;
      V_S_H_ID = V_H_ID;
      V_S_H_NR = V_NUMER;
      V_S_H_NAZWA = V_H_NAZWA;
      V_S_H_TOL = V_H_TOL;
      V_S_SPOZN = V_SPOZN;
      V_S_PIERWSZY = V_PIERWSZY;
      V_S_TOLER = V_Z_TOLER;
      V_S_Z_WYNIK = V_Z_WYNIK;
      V_S_Z_DO = V_Z_DO;
      V_S_Z_TOLDO = V_Z_TOLDO;
      V_S_WAZNY_DO = V_Z_WAZNY_DO;
      V_S_WAZNY_PRZED = V_Z_WAZNY_PRZED;
      CZYTNIK_NAZWA = V_NAZWA_CZYTNIKA;
      END

      /* A reading with indicator 1 of the point of the latest start, the
         first since it, ends a complete round for POPRZEDNI_OBCHOD. Only a
         start of the same day is taken: its walk back from the end then
         stays within the day, where every reading it meets is here. */
      IF (V_PROSTE = 1) THEN
      BEGIN
        IF (V_WSK = 0) THEN
        BEGIN
          V_OS_KOD = V_KOD;
          V_OS_DATA = V_DATA;
          V_OS_OTWARTY = 1;
        END
        ELSE IF (V_WSK = 1 AND V_KOD = V_OS_KOD AND V_OS_OTWARTY = 1) THEN
        BEGIN
          V_OS_OTWARTY = 0;
          IF (V_DATA = V_OS_DATA) THEN
            V_KONIEC_WLASNY = V_DATA + V_CZAS;
        END
      END

      /* The latest readings of the last two round points met. */
      IF (V_KOD = V_A_KOD) THEN
        V_A_CHWILA = V_DATA + V_CZAS;
      ELSE IF (V_KOD = V_B_KOD) THEN
        V_B_CHWILA = V_DATA + V_CZAS;
      ELSE
      BEGIN
        V_B_KOD = V_A_KOD;
        V_B_CHWILA = V_A_CHWILA;
        V_A_KOD = V_KOD;
        V_A_CHWILA = V_DATA + V_CZAS;
      END
    END

    IF (V_KONIEC_CZEKA = 1) THEN
    BEGIN
      V_WCZESNIEJ = 0;
      IF (V_K_WYNIK = 1) THEN
        EXECUTE PROCEDURE PZAKONCZENIE_ZAKRESU(:DATA_ZDARZENIA + :CZAS_ZDARZENIA, :PUNKT, :V_GRUPA,
                                               :V_K_WYNIK, :V_K_DO, :V_K_TOLDO)
        RETURNING_VALUES :V_WCZESNIEJ;
      STATUS = CAST(V_WCZESNIEJ AS VARCHAR(20));
      IF (HARM_NR <= 0 OR NR_HARMONOGR = HARM_NR) THEN
      BEGIN
        NR_KOLEJNY = NR_KOLEJNY + 1;
        SUSPEND;
      END
    END
  END

  /* The rounds were compared without writing; the scratch tables get the
     rows and counters of the last round examined once, at the end. */
  IF (V_O_H_ID IS NOT NULL) THEN
    SELECT COUNT(*)
    FROM PUNKTY_OBCHODU(:V_O_H_ID, :V_O_CZYTNIK, :V_O_S_DATA, :V_O_S_CZAS, :V_O_K_DATA,
                        :V_O_K_CZAS, :V_O_TOL, :V_O_GRUPA, :V_O_S_ID, :V_O_K_ID)
    INTO :V_WIERSZE;
END^

/* The patrol check of one device over a period (see HARMONOGRAM_WSZYSTKIE). */
CREATE OR ALTER PROCEDURE HARMONOGRAMY (
  I_CZYTNIK_NR INTEGER,
  I_DATA_OD TIMESTAMP,
  I_DATA_DO TIMESTAMP)
RETURNS (
  PUNKT INTEGER,
  NAZWA_PUNKTU VARCHAR(50),
  STATUS VARCHAR(20),
  DATA_ZDARZENIA DATE,
  CZAS_ZDARZENIA TIME,
  NR_HARMONOGR INTEGER,
  ID_HARMONOGR INTEGER,
  NAZWA_HARMONOGR VARCHAR(50),
  CZYTNIK_NO INTEGER,
  CZYTNIK_NAZWA VARCHAR(30),
  NR_OBCHODU INTEGER,
  NAZWA_OBCHODU VARCHAR(30),
  ZAKRES_OD TIMESTAMP,
  ZAKRES_DO TIMESTAMP,
  WIELOKROTNY SMALLINT,
  GRANICZNY SMALLINT,
  SPOZNIENIE INTEGER,
  POCZATEKID INTEGER)
AS
BEGIN
  FOR SELECT H.PUNKT, H.NAZWA_PUNKTU, H.STATUS, H.DATA_ZDARZENIA, H.CZAS_ZDARZENIA,
             H.NR_HARMONOGR, H.ID_HARMONOGR, H.NAZWA_HARMONOGR, H.CZYTNIK_NO,
             H.CZYTNIK_NAZWA, H.NR_OBCHODU, H.NAZWA_OBCHODU, H.ZAKRES_OD, H.ZAKRES_DO,
             H.WIELOKROTNY, H.GRANICZNY, H.SPOZNIENIE, H.POCZATEKID
      FROM HARMONOGRAM_WSZYSTKIE(:I_DATA_OD, :I_DATA_DO, -1, NULL, :I_CZYTNIK_NR) H
      INTO :PUNKT, :NAZWA_PUNKTU, :STATUS, :DATA_ZDARZENIA, :CZAS_ZDARZENIA,
           :NR_HARMONOGR, :ID_HARMONOGR, :NAZWA_HARMONOGR, :CZYTNIK_NO, :CZYTNIK_NAZWA,
           :NR_OBCHODU, :NAZWA_OBCHODU, :ZAKRES_OD, :ZAKRES_DO, :WIELOKROTNY,
           :GRANICZNY, :SPOZNIENIE, :POCZATEKID
  DO
    SUSPEND;
END^

/* HARMONOGRAMY with the schedule name cut to the 30 characters of this
   procedure's result column (a schedule name may hold 50). */
CREATE OR ALTER PROCEDURE HARMONOGRAMY_ZAKRESY (
  I_CZYTNIK_NR INTEGER,
  I_DATA_OD TIMESTAMP,
  I_DATA_DO TIMESTAMP)
RETURNS (
  PUNKT INTEGER,
  NAZWA_PUNKTU VARCHAR(50),
  STATUS VARCHAR(20),
  DATA_ZDARZENIA DATE,
  CZAS_ZDARZENIA TIME,
  NR_HARMONOGR INTEGER,
  ID_HARMONOGR INTEGER,
  NAZWA_HARMONOGR VARCHAR(30),
  CZYTNIK_NO INTEGER,
  CZYTNIK_NAZWA VARCHAR(30),
  NR_OBCHODU INTEGER,
  NAZWA_OBCHODU VARCHAR(30),
  ZAKRES_OD TIMESTAMP,
  ZAKRES_DO TIMESTAMP,
  WIELOKROTNY SMALLINT,
  GRANICZNY SMALLINT,
  SPOZNIENIE INTEGER,
  POCZATEKID INTEGER)
AS
BEGIN
  FOR SELECT H.PUNKT, H.NAZWA_PUNKTU, H.STATUS, H.DATA_ZDARZENIA, H.CZAS_ZDARZENIA,
             H.NR_HARMONOGR, H.ID_HARMONOGR, SUBSTRING(H.NAZWA_HARMONOGR FROM 1 FOR 30),
             H.CZYTNIK_NO, H.CZYTNIK_NAZWA, H.NR_OBCHODU, H.NAZWA_OBCHODU, H.ZAKRES_OD,
             H.ZAKRES_DO, H.WIELOKROTNY, H.GRANICZNY, H.SPOZNIENIE, H.POCZATEKID
      FROM HARMONOGRAM_WSZYSTKIE(:I_DATA_OD, :I_DATA_DO, -1, NULL, :I_CZYTNIK_NR) H
      INTO :PUNKT, :NAZWA_PUNKTU, :STATUS, :DATA_ZDARZENIA, :CZAS_ZDARZENIA,
           :NR_HARMONOGR, :ID_HARMONOGR, :NAZWA_HARMONOGR, :CZYTNIK_NO, :CZYTNIK_NAZWA,
           :NR_OBCHODU, :NAZWA_OBCHODU, :ZAKRES_OD, :ZAKRES_DO, :WIELOKROTNY,
           :GRANICZNY, :SPOZNIENIE, :POCZATEKID
  DO
    SUSPEND;
END^

/* The patrol check of one device, for schedule HAR_NR only when it is
   above 0, with running numbers. */
CREATE OR ALTER PROCEDURE HARMONOGRAMY_CZYTNIK (
  CZYTNIK_NR INTEGER,
  DATA_OD TIMESTAMP,
  DATA_DO TIMESTAMP,
  HAR_NR INTEGER)
RETURNS (
  PUNKT INTEGER,
  NAZWA_PUNKTU VARCHAR(50),
  STATUS VARCHAR(20),
  DATA_ZDARZENIA DATE,
  CZAS_ZDARZENIA TIME,
  NR_HARMONOGR INTEGER,
  ID_HARMONOGR INTEGER,
  NAZWA_HARMONOGR VARCHAR(50),
  CZYTNIK_NO INTEGER,
  CZYTNIK_NAZWA VARCHAR(30),
  NR_OBCHODU INTEGER,
  NAZWA_OBCHODU VARCHAR(30),
  ZAKRES_OD TIMESTAMP,
  ZAKRES_DO TIMESTAMP,
  WIELOKROTNY SMALLINT,
  GRANICZNY SMALLINT,
  SPOZNIENIE INTEGER,
  NR_KOLEJNY INTEGER,
  POCZATEKID INTEGER)
AS
BEGIN
  FOR SELECT H.PUNKT, H.NAZWA_PUNKTU, H.STATUS, H.DATA_ZDARZENIA, H.CZAS_ZDARZENIA,
             H.NR_HARMONOGR, H.ID_HARMONOGR, H.NAZWA_HARMONOGR, H.CZYTNIK_NO,
             H.CZYTNIK_NAZWA, H.NR_OBCHODU, H.NAZWA_OBCHODU, H.ZAKRES_OD, H.ZAKRES_DO,
             H.WIELOKROTNY, H.GRANICZNY, H.SPOZNIENIE, H.NR_KOLEJNY, H.POCZATEKID
      FROM HARMONOGRAM_WSZYSTKIE(:DATA_OD, :DATA_DO, :HAR_NR, NULL, :CZYTNIK_NR) H
      INTO :PUNKT, :NAZWA_PUNKTU, :STATUS, :DATA_ZDARZENIA, :CZAS_ZDARZENIA,
           :NR_HARMONOGR, :ID_HARMONOGR, :NAZWA_HARMONOGR, :CZYTNIK_NO, :CZYTNIK_NAZWA,
           :NR_OBCHODU, :NAZWA_OBCHODU, :ZAKRES_OD, :ZAKRES_DO, :WIELOKROTNY,
           :GRANICZNY, :SPOZNIENIE, :NR_KOLEJNY, :POCZATEKID
  DO
    SUSPEND;
END^

/* The patrol check of every device of group GRUPA_NR, by device number. */
CREATE OR ALTER PROCEDURE HARMONOGRAM_GRUPA (
  DATA_OD TIMESTAMP,
  DATA_DO TIMESTAMP,
  GRUPA_NR INTEGER,
  HAR_NR INTEGER)
RETURNS (
  PUNKT INTEGER,
  NAZWA_PUNKTU VARCHAR(50),
  STATUS VARCHAR(20),
  DATA_ZDARZENIA DATE,
  CZAS_ZDARZENIA TIME,
  NR_HARMONOGR INTEGER,
  ID_HARMONOGR INTEGER,
  NAZWA_HARMONOGR VARCHAR(50),
  CZYTNIK_NO INTEGER,
  CZYTNIK_NAZWA VARCHAR(30),
  NR_OBCHODU INTEGER,
  NAZWA_OBCHODU VARCHAR(30),
  ZAKRES_OD TIMESTAMP,
  ZAKRES_DO TIMESTAMP,
  WIELOKROTNY SMALLINT,
  GRANICZNY SMALLINT,
  SPOZNIENIE INTEGER,
  NR_KOLEJNY INTEGER,
  POCZATEKID INTEGER)
AS
BEGIN
  FOR SELECT H.PUNKT, H.NAZWA_PUNKTU, H.STATUS, H.DATA_ZDARZENIA, H.CZAS_ZDARZENIA,
             H.NR_HARMONOGR, H.ID_HARMONOGR, H.NAZWA_HARMONOGR, H.CZYTNIK_NO,
             H.CZYTNIK_NAZWA, H.NR_OBCHODU, H.NAZWA_OBCHODU, H.ZAKRES_OD, H.ZAKRES_DO,
             H.WIELOKROTNY, H.GRANICZNY, H.SPOZNIENIE, H.NR_KOLEJNY, H.POCZATEKID
      FROM HARMONOGRAM_WSZYSTKIE(:DATA_OD, :DATA_DO, :HAR_NR, :GRUPA_NR, NULL) H
      INTO :PUNKT, :NAZWA_PUNKTU, :STATUS, :DATA_ZDARZENIA, :CZAS_ZDARZENIA,
           :NR_HARMONOGR, :ID_HARMONOGR, :NAZWA_HARMONOGR, :CZYTNIK_NO, :CZYTNIK_NAZWA,
           :NR_OBCHODU, :NAZWA_OBCHODU, :ZAKRES_OD, :ZAKRES_DO, :WIELOKROTNY,
           :GRANICZNY, :SPOZNIENIE, :NR_KOLEJNY, :POCZATEKID
  DO
    SUSPEND;
END^


SET TERM ; ^
