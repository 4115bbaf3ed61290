-- Declaration of results and the procedures that read results and outcomes.
DELIMITER //

-- Declares one draw's result (box 0 to 99) and settles its slips: a slip's
-- payback is the coins it holds on the box times the bonus per coin.
-- Declaring a draw twice changes nothing: the first result stands.
CREATE PROCEDURE declare_result(IN p_date DATE, IN p_weight INT, IN p_dno INT, IN p_box INT)
BEGIN
  DECLARE v_price DECIMAL(12,2);
  DECLARE v_bonus DECIMAL(14,2);
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;
  IF p_weight NOT IN (5, 10) OR p_dno < 1 OR p_dno > last_draw_no() OR p_box < 0 OR p_box > 99 THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no such draw or box';
  END IF;
  SET v_price = offer_price(open_price(p_date, p_weight, p_dno), p_box);
  SELECT bonus INTO v_bonus FROM game_rules WHERE id = 1;
  START TRANSACTION;
  -- The result row first: a booking that checks for it under a shared lock
  -- either sees it or is settled below.
  INSERT IGNORE INTO result_details (rdate, draw_no, WEIGHT, game_type, result, sprice, draw_time, bonus, declared_at)
  VALUES (p_date, p_dno, p_weight, 'SILVER', LPAD(p_box, 2, '0'), v_price, draw_time_text(p_weight, p_dno),
          v_bonus, NOW());
  IF ROW_COUNT() = 1 THEN
    UPDATE trans_details t
       LEFT JOIN trans_items i ON i.trans_id = t.id AND i.box = p_box
       SET t.sp = v_price,
           t.winamt = IF(t.state = 'CANCELLED', 0, COALESCE(i.qty, 0) * v_bonus),
           t.wyn = IF(t.state <> 'CANCELLED' AND i.qty IS NOT NULL, 'Y', 'N'),
           t.status = IF(t.state = 'BOOKED', IF(i.qty IS NOT NULL, 'WIN', 'NO WIN'), t.status)
     WHERE t.TDATE = p_date AND t.weight = p_weight AND t.dr_no = p_dno;
  END IF;
  COMMIT;
END //

-- Declares, with a random box, every draw of today whose close has passed.
CREATE PROCEDURE declare_due_results()
BEGIN
  DECLARE w INT DEFAULT 5;
  DECLARE n INT;
  WHILE w <= 10 DO
    SET n = 1;
    WHILE n <= last_draw_no() AND draw_close(CURRENT_DATE, w, n) <= NOW() DO
      IF NOT EXISTS (SELECT 1 FROM result_details WHERE rdate = CURRENT_DATE AND WEIGHT = w AND draw_no = n) THEN
        CALL declare_result(CURRENT_DATE, w, n, random_box());
      END IF;
      SET n = n + 1;
    END WHILE;
    SET w = w + 5;
  END WHILE;
END //

-- For tests and demonstrations: declares the chosen box for a draw now,
-- whether or not it has closed. Fails when the draw already has a result.
CREATE PROCEDURE declare_result_now(IN p_date VARCHAR(10), IN p_weight INT, IN p_dno INT, IN p_box INT)
BEGIN
  DECLARE d DATE DEFAULT day_of_text(p_date);
  IF d IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'date must be yyyy/mm/dd';
  END IF;
  IF EXISTS (SELECT 1 FROM result_details WHERE rdate = d AND WEIGHT = p_weight AND draw_no = p_dno) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'draw already declared';
  END IF;
  CALL declare_result(d, p_weight, p_dno, p_box);
END //

-- The day a results query names: the word "today" (any case) or "yyyy/mm/dd".
CREATE FUNCTION result_day(p_qdate VARCHAR(20)) RETURNS DATE NOT DETERMINISTIC
BEGIN
  IF LOWER(TRIM(p_qdate)) = 'today' THEN
    RETURN CURRENT_DATE;
  END IF;
  RETURN day_of_text(p_qdate);
END //

-- The declared results of a day: "today" or "yyyy/mm/dd".
CREATE PROCEDURE TERGET_RESULT(IN p_qdate VARCHAR(20))
BEGIN
  DECLARE d DATE DEFAULT result_day(p_qdate);
  SELECT draw_no, WEIGHT AS weight, game_type, result, sprice, draw_time, bonus
    FROM result_details WHERE rdate = d ORDER BY WEIGHT, draw_no;
END //

-- The same with a product ("ALL" or "SILVER") and a weight ("ALL", "5" or
-- "10"); the terminal reaches it as TERGET_RESULT with three arguments.
CREATE PROCEDURE TERGET_RESULT_FILTER(IN p_qdate VARCHAR(20), IN p_gtype VARCHAR(20), IN p_weight VARCHAR(10))
BEGIN
  DECLARE d DATE DEFAULT result_day(p_qdate);
  SELECT draw_no, WEIGHT AS weight, game_type, result, sprice, draw_time, bonus
    FROM result_details
   WHERE rdate = d
     AND (UPPER(TRIM(p_gtype)) = 'ALL' OR game_type = TRIM(p_gtype))
     AND (UPPER(TRIM(p_weight)) = 'ALL' OR CAST(WEIGHT AS CHAR) = TRIM(p_weight))
   ORDER BY draw_no, WEIGHT;
END //

-- The agent's bookings of a day, for the terminal's journal.
CREATE PROCEDURE TER_BARCODE_LOAD(IN p_tdate VARCHAR(10), IN p_rid VARCHAR(10), OUT p_emsg VARCHAR(50))
BEGIN
  SELECT card_number AS CARD_NUMBER, TDATE, barcode AS BARCODE, dr_no, dtime, gametype, weight,
         CONCAT(gametype, ':', played) AS TPLAYED, tq, tamt, winamt AS WINAMT, sp, wyn AS WYN, status
    FROM trans_details
   WHERE client_id = p_rid AND TDATE = day_of_text(p_tdate)
   ORDER BY id;
  SET p_emsg = 'ok';
END //

-- The outcomes of the agent's slips of one draw, once it is declared: "OK"
-- with one row per slip; "WAIT" and no row set before.
CREATE PROCEDURE TER_BARCODE_UPDATE(IN p_tdate VARCHAR(10), IN p_rid VARCHAR(10), IN p_dno INT,
                                    IN p_dweight INT, OUT p_emsg VARCHAR(10))
BEGIN
  DECLARE d DATE DEFAULT day_of_text(p_tdate);
  DECLARE v_declared INT;
  SELECT COUNT(*) INTO v_declared FROM result_details WHERE rdate = d AND WEIGHT = p_dweight AND draw_no = p_dno;
  IF v_declared = 0 THEN
    SET p_emsg = 'WAIT';
  ELSE
    SELECT barcode AS BARCODE, winamt AS WINAMT, sp, wyn AS WYN, status
      FROM trans_details
     WHERE client_id = p_rid AND TDATE = d AND weight = p_dweight AND dr_no = p_dno
     ORDER BY id;
    SET p_emsg = 'OK';
  END IF;
END //

-- Every few seconds: today's prices, and the results of every closed draw.
CREATE EVENT kestrel_draws ON SCHEDULE EVERY 3 SECOND
DO BEGIN
  CALL ensure_today_prices();
  CALL declare_due_results();
END //

DELIMITER ;
