-- Tables of the operational database. Money is DECIMAL(14,2); dates of the
-- day are DATE columns (the terminal compares them with "yyyy/mm/dd" texts);
-- moments are DATETIME in the server's session time.

-- The game's fixed rules: one row.
CREATE TABLE game_rules (
  id               TINYINT PRIMARY KEY DEFAULT 1,
  coin_booking     DECIMAL(14,2) NOT NULL DEFAULT 1.00,   -- booking amount of one coin
  bonus            DECIMAL(14,2) NOT NULL DEFAULT 90.00,  -- payback per coin on the declared box
  default_price10  DECIMAL(12,2) NOT NULL DEFAULT 1600.00,
  default_price5   DECIMAL(12,2) NOT NULL DEFAULT 800.00,
  deposit_per10    DECIMAL(14,2) NOT NULL DEFAULT 500.00, -- deposit adjustable per coin
  deposit_per5     DECIMAL(14,2) NOT NULL DEFAULT 250.00,
  gst_half_rate    DECIMAL(6,4)  NOT NULL DEFAULT 0.0150, -- CGST and SGST each
  msgon            VARCHAR(10)   NOT NULL DEFAULT 'Off',  -- "On" shows msg on the terminals
  msg              VARCHAR(200)  NULL,
  CHECK (id = 1)
);
INSERT INTO game_rules (id) VALUES (1);

-- The agents (dealers). amount is the dealer balance, claim_limit the order
-- balance that paybacks are claimed against.
CREATE TABLE client_info (
  clientid     VARCHAR(10)  NOT NULL PRIMARY KEY,
  panid        VARCHAR(20)  NOT NULL UNIQUE,
  idprefix     VARCHAR(10)  NOT NULL,
  PASS         VARCHAR(20)  NULL,
  PASS1        VARCHAR(20)  NULL,
  stockistid   VARCHAR(10)  NOT NULL,
  stockist     VARCHAR(50)  NOT NULL,
  amount       DECIMAL(14,2) NOT NULL DEFAULT 0,
  climit       DECIMAL(14,2) NOT NULL DEFAULT 10000000,
  claim_limit  DECIMAL(14,2) NOT NULL DEFAULT 0,
  bopt         VARCHAR(1)   NOT NULL DEFAULT 'y',
  status       VARCHAR(10)  NOT NULL DEFAULT 'ACTIVE',
  last_login   VARCHAR(30)  NULL,
  last_qtime   VARCHAR(30)  NULL,
  comm_pct     DECIMAL(5,2) NOT NULL DEFAULT 10.00,      -- dealer commission on net booking
  created_on   DATETIME     NOT NULL DEFAULT CURRENT_TIMESTAMP
);

CREATE TABLE sale_allow_id (
  rid        VARCHAR(10) NOT NULL PRIMARY KEY,
  sale_5gm   VARCHAR(1)  NOT NULL DEFAULT 'y',
  sale_10gm  VARCHAR(1)  NOT NULL DEFAULT 'y'
);

CREATE TABLE newsnotes (
  sl    INT AUTO_INCREMENT PRIMARY KEY,
  news  VARCHAR(500) NOT NULL
);

-- The program version the terminals must run (the CMake project version).
CREATE TABLE ver (
  vers     VARCHAR(20) NOT NULL,
  umethod  VARCHAR(20) NOT NULL
);
INSERT INTO ver (vers, umethod) VALUES ('1.0.0', 'auto');

-- Maintenance passwords. The terminal reads the two passwords only.
CREATE TABLE EPASSWORD (
  id      INT AUTO_INCREMENT PRIMARY KEY,
  epass   VARCHAR(40) NOT NULL,
  epass1  VARCHAR(40) NOT NULL
);

-- Logins and logouts: a row per login, written by TER_ON_OFF_ID.
CREATE TABLE loginlog (
  sl          INT AUTO_INCREMENT PRIMARY KEY,
  lid         VARCHAR(20) NOT NULL,
  logintime   DATETIME    NOT NULL,
  logouttime  VARCHAR(40) NULL,
  logyn       VARCHAR(1)  NOT NULL DEFAULT 'Y',
  KEY (lid)
);

-- Open prices: the row with the highest sl among a day's rows whose FSNO is at
-- most a draw's number gives that draw's open price.
CREATE TABLE product_tab (
  sl           INT AUTO_INCREMENT PRIMARY KEY,
  pdate        DATE NOT NULL,
  FSNO         INT  NOT NULL DEFAULT 1,
  openprice10  DECIMAL(12,2) NOT NULL,
  openprice5   DECIMAL(12,2) NOT NULL,
  KEY (pdate, FSNO)
);

-- Declared results: one row per draw.
CREATE TABLE result_details (
  id         INT AUTO_INCREMENT PRIMARY KEY,
  rdate      DATE NOT NULL,
  draw_no    INT  NOT NULL,
  WEIGHT     INT  NOT NULL,
  game_type  VARCHAR(20) NOT NULL DEFAULT 'SILVER',
  result     VARCHAR(2)  NOT NULL,              -- the declared box, 00 to 99
  sprice     DECIMAL(12,2) NOT NULL,            -- the box's offer price
  draw_time  VARCHAR(20) NOT NULL,              -- "H:MM:SS AM/PM"
  bonus      DECIMAL(14,2) NOT NULL,            -- payback per coin on the box
  declared_at DATETIME NOT NULL,
  UNIQUE KEY (rdate, WEIGHT, draw_no)
);

-- Customer cards.
CREATE TABLE card_details (
  card_no  VARCHAR(20) NOT NULL PRIMARY KEY,
  balance  DECIMAL(14,2) NOT NULL DEFAULT 0,
  status   VARCHAR(10) NOT NULL DEFAULT 'ACTIVE',
  CHECK (balance >= 0)
);

-- Bookings, one row per slip. played is the price list, pur_dbl the box list;
-- trans_items holds the box list parsed.
CREATE TABLE trans_details (
  id            BIGINT AUTO_INCREMENT PRIMARY KEY,
  barcode       VARCHAR(20) NOT NULL UNIQUE,
  client_id     VARCHAR(10) NOT NULL,
  stockist_id   VARCHAR(10) NOT NULL,
  stockist_name VARCHAR(50) NOT NULL,
  card_number   VARCHAR(20) NOT NULL,
  TDATE         DATE NOT NULL,
  dr_no         INT  NOT NULL,
  dtime         VARCHAR(20) NOT NULL,
  gametype      VARCHAR(20) NOT NULL DEFAULT 'SILVER',
  weight        INT  NOT NULL,
  played        TEXT NOT NULL,
  pur_dbl       TEXT NOT NULL,
  tq            INT  NOT NULL,
  tamt          DECIMAL(14,2) NOT NULL,
  openrate      DECIMAL(12,2) NOT NULL,
  trno          INT  NULL,
  winamt        DECIMAL(14,2) NULL,
  sp            DECIMAL(12,2) NULL,
  wyn           VARCHAR(1)  NULL,
  status        VARCHAR(60) NULL,
  state         VARCHAR(10) NOT NULL DEFAULT 'BOOKED', -- BOOKED CLAIMED CANCELLED PURCHASED
  booked_at     DATETIME NOT NULL,
  done_at       DATETIME NULL,
  KEY (client_id, TDATE),
  KEY (TDATE, weight, dr_no)
);

CREATE TABLE trans_items (
  trans_id  BIGINT NOT NULL,
  box       TINYINT UNSIGNED NOT NULL,
  qty       INT NOT NULL,
  PRIMARY KEY (trans_id, box),
  CHECK (box <= 99 AND qty > 0)
);

-- Movements of a card, per agent.
CREATE TABLE card_ledger (
  sl         BIGINT AUTO_INCREMENT PRIMARY KEY,
  rid        VARCHAR(10) NOT NULL,
  card_no    VARCHAR(20) NOT NULL,
  tdate      DATE NOT NULL,
  ttime      DATETIME NOT NULL,
  dno        VARCHAR(20) NULL,        -- draw number or bill number
  gtype      VARCHAR(20) NULL,
  tbar       VARCHAR(20) NULL,
  opbal      DECIMAL(14,2) NOT NULL,
  mrp        DECIMAL(14,2) NOT NULL DEFAULT 0,  -- booking
  cancelmrp  DECIMAL(14,2) NOT NULL DEFAULT 0,  -- cancel refund
  claim      DECIMAL(14,2) NOT NULL DEFAULT 0,  -- payback credited
  coinsale   DECIMAL(14,2) NOT NULL DEFAULT 0,  -- coin purchase paid
  `limit`    DECIMAL(14,2) NOT NULL DEFAULT 0,  -- top-up (negative: taken back)
  netbal     DECIMAL(14,2) NOT NULL,
  KEY (tdate, rid, card_no)
);

-- Movements of a dealer balance.
CREATE TABLE dealer_ledger (
  sl       BIGINT AUTO_INCREMENT PRIMARY KEY,
  rid      VARCHAR(10) NOT NULL,
  tdate    DATE NOT NULL,
  ttime    DATETIME NOT NULL,
  cardno   VARCHAR(20) NULL,
  opbal    DECIMAL(14,2) NOT NULL,
  debit    DECIMAL(14,2) NOT NULL DEFAULT 0,
  credit   DECIMAL(14,2) NOT NULL DEFAULT 0,
  netbal   DECIMAL(14,2) NOT NULL,
  Comment  VARCHAR(60) NULL,
  KEY (rid, tdate)
);

-- Deposit slips issued to an agent's customers: each is worth amount, used
-- up by confirmed purchases of that agent.
CREATE TABLE deposit_slip (
  barcode     VARCHAR(20) NOT NULL PRIMARY KEY,
  rid         VARCHAR(10) NOT NULL,
  amount      DECIMAL(14,2) NOT NULL,
  amount_left DECIMAL(14,2) NOT NULL,
  issued_on   DATE NOT NULL,
  CHECK (amount_left >= 0 AND amount_left <= amount)
);

-- Deposit slips entered in an agent's open purchase window, in order.
CREATE TABLE temp_deposit (
  seq       BIGINT AUTO_INCREMENT PRIMARY KEY,
  rid       VARCHAR(10) NOT NULL,
  barcode   VARCHAR(20) NOT NULL,
  UNIQUE KEY (rid, barcode)
);

-- Purchase bills.
CREATE TABLE bills (
  id          BIGINT AUTO_INCREMENT PRIMARY KEY,
  bill_no     VARCHAR(20) NOT NULL UNIQUE,
  billbar     VARCHAR(20) NOT NULL UNIQUE,
  client_id   VARCHAR(10) NOT NULL,
  stockist_id VARCHAR(10) NOT NULL,
  tbarcode    VARCHAR(20) NOT NULL,     -- the slip, or "Market Buy"
  card_no     VARCHAR(20) NOT NULL,
  custname    VARCHAR(100) NOT NULL,
  custmob     VARCHAR(20) NOT NULL,
  product     VARCHAR(20) NOT NULL,
  ddno        INT NOT NULL,
  qty         INT NOT NULL,
  weight      INT NOT NULL,
  soldprice   DECIMAL(12,2) NOT NULL,
  net         DECIMAL(14,2) NOT NULL,
  cgst        DECIMAL(14,2) NOT NULL,
  sgst        DECIMAL(14,2) NOT NULL,
  total       DECIMAL(14,2) NOT NULL,
  payback     DECIMAL(14,2) NOT NULL,
  lesspbamt   DECIMAL(14,2) NOT NULL,
  tbillamt    DECIMAL(14,2) NOT NULL,
  bdate       DATE NOT NULL,
  btime       DATETIME NOT NULL,
  KEY (client_id, bdate)
);

-- The firm's bank accounts.
CREATE TABLE bank (
  sl         INT AUTO_INCREMENT PRIMARY KEY,
  comp_name  VARCHAR(100) NOT NULL,
  bank_name  VARCHAR(60) NOT NULL,
  branch     VARCHAR(60) NOT NULL,
  actype     VARCHAR(20) NOT NULL,
  acno       VARCHAR(30) NOT NULL,
  ifsc       VARCHAR(20) NOT NULL
);

-- Online transfers of the agents into the firm's accounts.
CREATE TABLE online_trf (
  trid       VARCHAR(50) NOT NULL PRIMARY KEY,
  rid        VARCHAR(10) NOT NULL,
  TDATE      DATE NOT NULL,
  ttime      DATETIME NOT NULL,
  tamt       DECIMAL(14,2) NOT NULL,
  bank       VARCHAR(60) NOT NULL,
  redeem_on  DATETIME NULL,
  KEY (rid)
);
