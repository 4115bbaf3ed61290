-- Declared results of the draws.
CREATE TABLE result_details (
  id        INT AUTO_INCREMENT PRIMARY KEY,
  draw_date DATE NOT NULL,
  draw_no   INT NOT NULL,
  weight    INT NOT NULL,
  game_type VARCHAR(20) NOT NULL DEFAULT 'SILVER',
  result    VARCHAR(10) NOT NULL,
  sprice    DECIMAL(12,2) NOT NULL,
  draw_time VARCHAR(20) NOT NULL,
  bonus     DECIMAL(12,2) NULL,
  UNIQUE KEY (draw_date, weight, draw_no)
);

-- Bookings (one row per slip).
CREATE TABLE trans_details (
  id          INT AUTO_INCREMENT PRIMARY KEY,
  barcode     VARCHAR(20) NOT NULL UNIQUE,
  client_id   VARCHAR(10) NOT NULL,
  card_number VARCHAR(20) NOT NULL,
  tdate       DATE NOT NULL,
  draw_no     INT NOT NULL,
  dtime       VARCHAR(20) NOT NULL,
  gametype    VARCHAR(20) NOT NULL DEFAULT 'SILVER',
  weight      INT NOT NULL,
  tplayed     TEXT NOT NULL,
  tq          INT NOT NULL,
  tamt        DECIMAL(14,2) NOT NULL,
  winamt      DECIMAL(14,2) NULL,
  sp          VARCHAR(20) NULL,
  wyn         VARCHAR(5) NULL,
  status      VARCHAR(60) NULL,
  KEY (client_id, tdate)
);

DELIMITER //
-- The declared results of a day: "today", or a date "yyyy/mm/dd".
CREATE PROCEDURE TERGET_RESULT(IN p_qdate VARCHAR(20))
BEGIN
  DECLARE d DATE;
  IF LOWER(TRIM(p_qdate)) = 'today' THEN
    SET d = CURRENT_DATE;
  ELSE
    SET d = STR_TO_DATE(p_qdate, '%Y/%m/%d');
  END IF;
  SELECT draw_no, weight, game_type, result, sprice, draw_time, bonus
    FROM result_details WHERE draw_date = d ORDER BY weight, draw_no;
END //

-- The agent's bookings of a day, for the terminal's journal.
CREATE PROCEDURE TER_BARCODE_LOAD(IN p_tdate VARCHAR(10), IN p_rid VARCHAR(10),
                                  OUT p_emsg VARCHAR(50))
BEGIN
  SELECT card_number AS CARD_NUMBER, tdate AS TDATE, barcode AS BARCODE, draw_no AS dr_no,
         dtime, gametype, weight, tplayed AS TPLAYED, tq, tamt, winamt AS WINAMT,
         sp, wyn AS WYN, status
    FROM trans_details
   WHERE client_id = p_rid AND tdate = STR_TO_DATE(p_tdate, '%Y/%m/%d')
   ORDER BY id;
  SET p_emsg = 'ok';
END //
DELIMITER ;
