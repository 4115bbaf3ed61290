-- The terminal's local database file fdev.dat, as the installation lays it
-- down: the enrolled identity, the day's results, the day's journal and the
-- dealer balance row. The program never creates or alters these tables.
PRAGMA journal_mode = DELETE;

CREATE TABLE setting (
  brand_name  TEXT,
  panid       TEXT,
  idprefix    TEXT,
  id          TEXT,
  outlet_name TEXT
);

CREATE TABLE result_details (
  DRAW_NO   INTEGER,
  RDATE     DATE,
  WEIGHT    INTEGER,
  GAME_TYPE TEXT,
  RESULT    TEXT,
  SPRICE    TEXT,
  DRAW_TIME TEXT,
  BONUS     TEXT
);
CREATE INDEX result_details_day ON result_details (RDATE, GAME_TYPE, WEIGHT, DRAW_NO);

CREATE TABLE lastten (
  sl          INTEGER PRIMARY KEY AUTOINCREMENT,
  CARDNO      VARCHAR(20),
  TDATE       DATE,
  BARCODE     VARCHAR(20),
  DRAWNO      INTEGER,
  DTIME       TEXT,
  GTYPE       TEXT,
  WEIGHT      INTEGER,
  PLAYDETAILS TEXT,
  TQ          INTEGER,
  TAMT        REAL,
  WINAMT      REAL,
  SOLDPRICE   TEXT,
  WIN         TEXT,
  STATUS      TEXT
);
CREATE INDEX lastten_barcode ON lastten (BARCODE);
CREATE INDEX lastten_day ON lastten (TDATE);

CREATE TABLE mainbal (
  balance TEXT
);
INSERT INTO mainbal (balance) VALUES ('0');
