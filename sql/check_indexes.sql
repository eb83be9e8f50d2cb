/* Indexes the checking procedures look readings up by. */

/* A device's readings over a period, and the readings inside a round. */
CREATE INDEX KARTA_CZYTNIK_DATA ON KARTA (K_CZYTNIK, K_DATAZDARZENIA, K_CZASZDARZENIA, KARTA_ID);
CREATE INDEX KARTA_CZYTNIK_ID ON KARTA (K_CZYTNIK, KARTA_ID);
/* A device's readings of one point over a period: the round points' readings
   the patrol check goes along. */
CREATE INDEX KARTA_CZYTNIK_KOD ON KARTA (K_CZYTNIK, K_KODKARTY, K_DATAZDARZENIA);
/* Going back from a reading on one device to the latest round start. */
CREATE DESCENDING INDEX KARTA_CZYTNIK_DATA_DESC ON KARTA (K_CZYTNIK, K_DATAZDARZENIA, K_CZASZDARZENIA, KARTA_ID);
/* Readings of one point by moment: hourly, loan and shift checks. */
CREATE INDEX KARTA_KOD_DATA ON KARTA (K_KODKARTY, K_DATAZDARZENIA, K_CZASZDARZENIA);
/* Stored descriptions of a point in a group. */
CREATE INDEX INFO_KOD_GRUPA ON INFO (I_KODKARTY, I_GRUPA, I_WERSJA);
/* Group of a device and devices of a group. */
CREATE INDEX GRUPA_SZCZ_CZYTNIK ON GRUPA_SZCZ (GS_CZYTNIK);
CREATE INDEX GRUPA_SZCZ_GRUPA ON GRUPA_SZCZ (GS_GRUPA);
/* Ends (or starts) of rounds at one round point, newest first: the way back
   to the previous complete round. The indicator leads, so that look-ups of
   a point's readings that do not name it never take this index. */
CREATE DESCENDING INDEX KARTA_WSK_KOD_DATA_DESC ON KARTA (K_WSKAZNIK, K_KODKARTY, K_DATAZDARZENIA, K_CZASZDARZENIA);
/* The points of a schedule: readings inside a round that it does not name. */
CREATE INDEX HARMONOGRAM_E_NAGLOWEK_PUNKT ON HARMONOGRAM_E (HE_NAGLOWEKID, HE_NRPUNKTU);
/* The entries of one point of an hourly schedule by time of day: whether a
   reading lies within an entry's tolerance. */
CREATE INDEX HARMON_GODZIN_PKTY_PUNKT_CZAS ON HARMON_GODZIN_PKTY (HGP_HARMONOGRAMID, HGP_NUMERPUNKTU, HGP_CZAS);
