-- Stored procedures with their parameters and result columns and empty
-- bodies: a procedure that returns rows returns none, the others do nothing.
-- Each body comes with the checking logic that needs it; this file is then
-- replaced (procedures may call one another, so every signature exists
-- before any body is written).

SET TERM ^ ;

CREATE OR ALTER PROCEDURE KOPIUJ_KONFIGURACJE
AS
BEGIN
  EXIT;
END^

SET TERM ; ^
