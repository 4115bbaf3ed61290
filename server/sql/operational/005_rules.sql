-- The draw schedule, the open prices, the offer-price ladder and the codes the
-- server makes. Every time of day is the session's CURRENT_TIMESTAMP.
DELIMITER //

-- Draws of a weight on one day: 1 to 67, every 10 minutes from 10:00:00
-- (5 grams) or 10:05:00 (10 grams); a draw closes at its draw time.
CREATE FUNCTION last_draw_no() RETURNS INT DETERMINISTIC
  RETURN 67 //

CREATE FUNCTION draw_close(p_date DATE, p_weight INT, p_dno INT) RETURNS DATETIME DETERMINISTIC
  RETURN TIMESTAMP(p_date, IF(p_weight = 5, '10:00:00', '10:05:00')) + INTERVAL (p_dno - 1) * 10 MINUTE //

-- The draw of a weight open now: the first whose close is at or after now.
CREATE FUNCTION current_draw_no(p_weight INT) RETURNS INT NOT DETERMINISTIC
BEGIN
  DECLARE secs BIGINT DEFAULT TIMESTAMPDIFF(SECOND, draw_close(CURRENT_DATE, p_weight, 1), NOW());
  RETURN IF(secs <= 0, 1, FLOOR((secs - 1) / 600) + 2);
END //

-- "H:MM:SS AM/PM", the terminal's own form of a draw time.
CREATE FUNCTION draw_time_text(p_weight INT, p_dno INT) RETURNS VARCHAR(20) DETERMINISTIC
  RETURN TRIM(DATE_FORMAT(draw_close('2000-01-01', p_weight, p_dno), '%l:%i:%s %p')) //

-- The server's moment as the terminal shows it: "yyyy/mm/dd hh:mm:ss AM/PM".
CREATE FUNCTION moment_text(p_at DATETIME) RETURNS VARCHAR(30) DETERMINISTIC
  RETURN DATE_FORMAT(p_at, '%Y/%m/%d %r') //

-- A "yyyy/mm/dd" text as a date; NULL when it is not one.
CREATE FUNCTION day_of_text(p_text VARCHAR(64)) RETURNS DATE DETERMINISTIC
BEGIN
  IF p_text IS NULL OR TRIM(p_text) NOT REGEXP '^[0-9]{4}/[0-9]{1,2}/[0-9]{1,2}$' THEN
    RETURN NULL;
  END IF;
  RETURN STR_TO_DATE(TRIM(p_text), '%Y/%m/%d');
END //

-- The open price of a draw: the day's newest price row that applies from a
-- draw at or before it; the rules' default when the day has none.
CREATE FUNCTION open_price(p_date DATE, p_weight INT, p_dno INT) RETURNS DECIMAL(12,2) READS SQL DATA
BEGIN
  DECLARE v DECIMAL(12,2) DEFAULT NULL;
  SELECT IF(p_weight = 5, openprice5, openprice10) INTO v
    FROM product_tab WHERE pdate = p_date AND FSNO <= p_dno ORDER BY sl DESC LIMIT 1;
  IF v IS NULL THEN
    SELECT IF(p_weight = 5, default_price5, default_price10) INTO v FROM game_rules WHERE id = 1;
  END IF;
  RETURN v;
END //

-- A price as a whole number, a half going to the even neighbour.
CREATE FUNCTION whole_price(p_open DECIMAL(12,2)) RETURNS BIGINT DETERMINISTIC
BEGIN
  DECLARE p BIGINT DEFAULT FLOOR(p_open);
  IF p_open - p > 0.5 OR (p_open - p = 0.5 AND MOD(p, 2) = 1) THEN SET p = p + 1; END IF;
  RETURN p;
END //

-- The offer price of box k (0 to 99) on a board whose open price is P: the
-- price between P - 99 and P (P rounded to a whole number, half to even)
-- whose last two digits are k.
CREATE FUNCTION offer_price(p_open DECIMAL(12,2), p_box INT) RETURNS DECIMAL(12,2) DETERMINISTIC
BEGIN
  DECLARE p BIGINT DEFAULT whole_price(p_open);
  RETURN p - MOD(p - p_box + 1000000, 100);
END //

-- A random text of capital letters and digits (no I, O, 0 or 1).
CREATE FUNCTION random_code(p_len INT) RETURNS VARCHAR(20) NOT DETERMINISTIC NO SQL
BEGIN
  DECLARE alphabet CHAR(32) DEFAULT 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
  DECLARE b VARBINARY(20) DEFAULT RANDOM_BYTES(p_len);
  DECLARE s VARCHAR(20) DEFAULT '';
  DECLARE i INT DEFAULT 1;
  WHILE i <= p_len DO
    SET s = CONCAT(s, SUBSTRING(alphabet, 1 + MOD(ASCII(SUBSTRING(b, i, 1)), 32), 1));
    SET i = i + 1;
  END WHILE;
  RETURN s;
END //

-- A random box 00 to 99, evenly.
CREATE FUNCTION random_box() RETURNS INT NOT DETERMINISTIC NO SQL
BEGIN
  DECLARE v INT;
  REPEAT
    SET v = ASCII(RANDOM_BYTES(1));
  UNTIL v < 200 END REPEAT;
  RETURN MOD(v, 100);
END //

-- Gives today a price row when it has none: the prices of the last day that
-- had one, else the rules' defaults.
CREATE PROCEDURE ensure_today_prices()
BEGIN
  IF NOT EXISTS (SELECT 1 FROM product_tab WHERE pdate = CURRENT_DATE) THEN
    INSERT INTO product_tab (pdate, FSNO, openprice10, openprice5)
    SELECT CURRENT_DATE, 1,
           COALESCE((SELECT openprice10 FROM product_tab WHERE pdate < CURRENT_DATE ORDER BY pdate DESC, sl DESC LIMIT 1),
                    r.default_price10),
           COALESCE((SELECT openprice5 FROM product_tab WHERE pdate < CURRENT_DATE ORDER BY pdate DESC, sl DESC LIMIT 1),
                    r.default_price5)
      FROM game_rules r WHERE r.id = 1;
  END IF;
END //

DELIMITER ;
