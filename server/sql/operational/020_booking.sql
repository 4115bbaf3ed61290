-- Login record, booking, payback claim, cancel and the bookings of a date.
-- Every procedure that moves money is one transaction and locks, in this
-- order, the agent row, the draw's result key, the slip row, the card row.
DELIMITER //

-- Records an agent's login. The outputs are the session id and the client id.
CREATE PROCEDURE TER_ON_OFF_ID(IN p_loginid VARCHAR(20), IN p_type VARCHAR(10),
                               OUT p_spid VARCHAR(10), OUT p_hostid VARCHAR(10))
BEGIN
  INSERT INTO loginlog (lid, logintime, logyn) VALUES (TRIM(p_loginid), NOW(), 'Y');
  SET p_spid = CAST(CONNECTION_ID() AS CHAR);
  SELECT MAX(clientid) INTO p_hostid FROM client_info WHERE panid = TRIM(p_loginid);
END //

-- Books one slip on a customer card: checks the agent, the board, the draw,
-- the booking texts and the card balance, debits the card and makes the
-- slip's barcode.
CREATE PROCEDURE TER_buy(
  IN p_cardno VARCHAR(64), IN p_rid VARCHAR(64), IN p_sid VARCHAR(64), IN p_sname VARCHAR(100),
  IN p_playedroom TEXT, IN p_splayed TEXT, IN p_dplayed TEXT, IN p_tplayed TEXT,
  IN p_pqty INT, IN p_tamt DOUBLE, IN p_gametype VARCHAR(64), IN p_dweight DOUBLE, IN p_dno INT,
  IN p_dtime VARCHAR(64), IN p_gamt DOUBLE, IN p_trno INT,
  OUT p_emsg VARCHAR(50), OUT p_rtotalbal DOUBLE, OUT p_printbar VARCHAR(20),
  OUT p_msgon VARCHAR(10), OUT p_msg VARCHAR(200))
proc: BEGIN
  DECLARE v_nf INT DEFAULT 0;
  DECLARE v_weight INT;
  DECLARE v_cap INT;
  DECLARE v_coin DECIMAL(14,2);
  DECLARE v_amt DECIMAL(14,2);
  DECLARE v_status VARCHAR(10);
  DECLARE v_sid VARCHAR(10);
  DECLARE v_sname VARCHAR(50);
  DECLARE v_allow VARCHAR(1);
  DECLARE v_declared INT;
  DECLARE v_bal DECIMAL(14,2);
  DECLARE v_cstatus VARCHAR(10);
  DECLARE v_bar VARCHAR(20);
  DECLARE v_open DECIMAL(12,2);
  DECLARE v_id BIGINT;
  DECLARE v_rest TEXT;
  DECLARE v_item VARCHAR(200);
  DECLARE v_pos INT;
  DECLARE v_box INT;
  DECLARE v_q INT;
  DECLARE v_sum INT DEFAULT 0;
  DECLARE v_now DATETIME DEFAULT NOW();
  DECLARE v_dup INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_nf = 1;
  -- A key met twice (a box twice in the list, a barcode made twice): no
  -- look-up before the insert, which would lock the index against the
  -- other bookings' inserts.
  DECLARE CONTINUE HANDLER FOR 1062 SET v_dup = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  SELECT msgon, msg, coin_booking INTO p_msgon, p_msg, v_coin FROM game_rules WHERE id = 1;

  IF p_gametype IS NULL OR p_gametype <> 'SILVER' OR p_dweight IS NULL OR p_dweight NOT IN (5, 10) THEN
    SET p_emsg = 'Invalid Product!!!'; LEAVE proc;
  END IF;
  SET v_weight = p_dweight;
  SET v_cap = IF(v_weight = 10, 500, 250);
  IF p_dno IS NULL OR p_dno < 1 OR p_dno > last_draw_no() THEN
    SET p_emsg = 'Invalid Flash Sale!!!'; LEAVE proc;
  END IF;
  IF p_pqty IS NULL OR p_pqty < 1 OR p_pqty > v_cap THEN
    SET p_emsg = 'Invalid Booking Quantity!!!'; LEAVE proc;
  END IF;
  SET v_amt = p_pqty * v_coin;
  IF p_tamt IS NULL OR ABS(p_tamt - v_amt) > 0.001 THEN
    SET p_emsg = 'Invalid Booking Amount!!!'; LEAVE proc;
  END IF;
  IF COALESCE(TRIM(p_playedroom), '') = '' OR COALESCE(TRIM(p_dplayed), '') = '' THEN
    SET p_emsg = 'Invalid Booking Details!!!'; LEAVE proc;
  END IF;

  START TRANSACTION;
  SELECT status, stockistid, stockist INTO v_status, v_sid, v_sname
    FROM client_info WHERE clientid = p_rid LOCK IN SHARE MODE;
  IF v_nf = 1 OR v_status <> 'ACTIVE' THEN
    ROLLBACK; SET p_emsg = 'Terminal Blocked,Contact Kestrel Office!!!'; LEAVE proc;
  END IF;
  SELECT IF(v_weight = 5, sale_5gm, sale_10gm) INTO v_allow FROM sale_allow_id WHERE rid = p_rid;
  IF v_nf = 1 OR LOWER(v_allow) <> 'y' THEN
    ROLLBACK; SET p_emsg = 'Sale Not Allowed For This Product!!!'; LEAVE proc;
  END IF;
  SELECT COUNT(*) INTO v_declared FROM result_details
   WHERE rdate = CURRENT_DATE AND WEIGHT = v_weight AND draw_no = p_dno LOCK IN SHARE MODE;
  IF v_declared > 0 OR draw_close(CURRENT_DATE, v_weight, p_dno) <= NOW() THEN
    ROLLBACK; SET p_emsg = 'Flash Sale Closed!!!'; LEAVE proc;
  END IF;
  SELECT balance, status INTO v_bal, v_cstatus FROM card_details WHERE card_no = p_cardno FOR UPDATE;
  IF v_nf = 1 THEN
    ROLLBACK; SET p_emsg = 'Invalid Card Number!!!'; LEAVE proc;
  END IF;
  SET p_rtotalbal = v_bal;
  IF v_cstatus <> 'ACTIVE' THEN
    ROLLBACK; SET p_emsg = 'Card Blocked,Contact Kestrel Office!!!'; LEAVE proc;
  END IF;
  IF v_bal < v_amt THEN
    ROLLBACK; SET p_emsg = 'Insufficient Card Balance!!!'; LEAVE proc;
  END IF;

  SET v_open = open_price(CURRENT_DATE, v_weight, p_dno);
  REPEAT
    SET v_dup = 0;
    SET v_bar = CONCAT(DATE_FORMAT(CURRENT_DATE, '%y%m%d'), random_code(14));
    INSERT INTO trans_details (barcode, client_id, stockist_id, stockist_name, card_number, TDATE, dr_no, dtime,
                               gametype, weight, played, pur_dbl, tq, tamt, openrate, trno, status, booked_at)
    VALUES (v_bar, p_rid, v_sid, v_sname, p_cardno, CURRENT_DATE, p_dno, draw_time_text(v_weight, p_dno),
            'SILVER', v_weight, TRIM(p_playedroom), TRIM(p_dplayed), p_pqty, v_amt, v_open, p_trno, 'PENDING', v_now);
  UNTIL v_dup = 0 END REPEAT;
  SET v_id = LAST_INSERT_ID();

  -- The box list "05 * 300, 17 * 200": each box once, the coins adding up
  -- to the slip's quantity.
  SET v_rest = p_dplayed;
  WHILE v_rest IS NOT NULL DO
    SET v_pos = LOCATE(',', v_rest);
    IF v_pos = 0 THEN
      SET v_item = TRIM(v_rest); SET v_rest = NULL;
    ELSE
      SET v_item = TRIM(LEFT(v_rest, v_pos - 1)); SET v_rest = SUBSTRING(v_rest, v_pos + 1);
    END IF;
    IF v_item NOT REGEXP '^[0-9]{2} *\\* *[0-9]{1,5}$' THEN
      ROLLBACK; SET p_rtotalbal = v_bal, p_emsg = 'Invalid Booking Details!!!'; LEAVE proc;
    END IF;
    SET v_box = CAST(LEFT(v_item, 2) AS UNSIGNED);
    SET v_q = CAST(TRIM(SUBSTRING_INDEX(v_item, '*', -1)) AS UNSIGNED);
    IF v_q >= 1 THEN
      INSERT INTO trans_items (trans_id, box, qty) VALUES (v_id, v_box, v_q);
    END IF;
    IF v_q < 1 OR v_dup = 1 THEN
      ROLLBACK; SET p_rtotalbal = v_bal, p_emsg = 'Invalid Booking Details!!!'; LEAVE proc;
    END IF;
    SET v_sum = v_sum + v_q;
  END WHILE;
  IF v_sum <> p_pqty THEN
    ROLLBACK; SET p_rtotalbal = v_bal, p_emsg = 'Invalid Booking Details!!!'; LEAVE proc;
  END IF;

  UPDATE card_details SET balance = balance - v_amt WHERE card_no = p_cardno;
  INSERT INTO card_ledger (rid, card_no, tdate, ttime, dno, gtype, tbar, opbal, mrp, netbal)
  VALUES (p_rid, p_cardno, CURRENT_DATE, v_now, CAST(p_dno AS CHAR), 'SILVER', v_bar, v_bal, v_amt, v_bal - v_amt);
  COMMIT;
  SET p_emsg = 'ok', p_rtotalbal = v_bal - v_amt, p_printbar = v_bar;
END //

-- Credits a declared slip's payback to its card, once, against the agent's
-- order balance.
CREATE PROCEDURE TER_TKT_CLAIM(IN p_tbarcode VARCHAR(64), IN p_rid VARCHAR(64), IN p_sid VARCHAR(64),
                               OUT p_retorderbal DOUBLE, OUT p_netwin DOUBLE, OUT p_card_no VARCHAR(20),
                               OUT p_card_bal DOUBLE, OUT p_stupdate VARCHAR(50), OUT p_emsg VARCHAR(100))
proc: BEGIN
  DECLARE v_nf INT DEFAULT 0;
  DECLARE v_status VARCHAR(10);
  DECLARE v_bopt VARCHAR(1);
  DECLARE v_order DECIMAL(14,2);
  DECLARE v_id BIGINT;
  DECLARE v_owner VARCHAR(10);
  DECLARE v_state VARCHAR(10);
  DECLARE v_wyn VARCHAR(1);
  DECLARE v_win DECIMAL(14,2);
  DECLARE v_card VARCHAR(20);
  DECLARE v_dno INT;
  DECLARE v_bal DECIMAL(14,2);
  DECLARE v_now DATETIME DEFAULT NOW();
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_nf = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  START TRANSACTION;
  SELECT status, bopt, claim_limit INTO v_status, v_bopt, v_order
    FROM client_info WHERE clientid = p_rid FOR UPDATE;
  IF v_nf = 1 OR v_status <> 'ACTIVE' THEN
    ROLLBACK; SET p_emsg = 'Terminal Blocked,Contact Kestrel Office!!!'; LEAVE proc;
  END IF;
  IF v_bopt IN ('n', 'N') THEN
    ROLLBACK; SET p_emsg = 'Claim Not Allowed,Contact Kestrel Office!!!'; LEAVE proc;
  END IF;
  SELECT id, client_id, state, wyn, winamt, card_number, dr_no
    INTO v_id, v_owner, v_state, v_wyn, v_win, v_card, v_dno
    FROM trans_details WHERE barcode = TRIM(p_tbarcode) FOR UPDATE;
  IF v_nf = 1 THEN
    ROLLBACK; SET p_emsg = 'Invalid Barcode!!!'; LEAVE proc;
  END IF;
  IF NOT (v_owner <=> p_rid) THEN
    ROLLBACK; SET p_emsg = 'Slip Not Booked On This Terminal!!!'; LEAVE proc;
  END IF;
  IF v_state = 'CANCELLED' THEN
    ROLLBACK; SET p_emsg = 'Slip Already Cancelled!!!'; LEAVE proc;
  END IF;
  IF v_state = 'CLAIMED' THEN
    ROLLBACK; SET p_emsg = 'PayBack Already Credited!!!'; LEAVE proc;
  END IF;
  IF v_state = 'PURCHASED' THEN
    ROLLBACK; SET p_emsg = 'Slip Already Purchased!!!'; LEAVE proc;
  END IF;
  IF v_wyn IS NULL THEN
    ROLLBACK; SET p_emsg = 'Result Not Declared Yet!!!'; LEAVE proc;
  END IF;
  IF v_win <= 0 THEN
    ROLLBACK; SET p_emsg = 'No PayBack On This Slip!!!'; LEAVE proc;
  END IF;
  IF v_order < v_win THEN
    ROLLBACK; SET p_emsg = 'Order Balance Exceeded,Contact Kestrel Office!!!'; LEAVE proc;
  END IF;
  SELECT balance INTO v_bal FROM card_details WHERE card_no = v_card FOR UPDATE;
  IF v_nf = 1 THEN
    ROLLBACK; SET p_emsg = 'Invalid Card Number!!!'; LEAVE proc;
  END IF;

  UPDATE card_details SET balance = balance + v_win WHERE card_no = v_card;
  UPDATE client_info SET claim_limit = claim_limit - v_win WHERE clientid = p_rid;
  UPDATE trans_details SET state = 'CLAIMED', status = CONCAT('Booked At:', moment_text(v_now)), done_at = v_now
   WHERE id = v_id;
  INSERT INTO card_ledger (rid, card_no, tdate, ttime, dno, gtype, tbar, opbal, claim, netbal)
  VALUES (p_rid, v_card, CURRENT_DATE, v_now, CAST(v_dno AS CHAR), 'SILVER', TRIM(p_tbarcode), v_bal, v_win,
          v_bal + v_win);
  COMMIT;
  SET p_retorderbal = v_order - v_win, p_netwin = v_win, p_card_no = v_card, p_card_bal = v_bal + v_win,
      p_stupdate = moment_text(v_now), p_emsg = 'ok';
END //

-- Cancels a booked slip before its draw closes and refunds its card.
CREATE PROCEDURE TER_TKT_CANCEL(IN p_tbarcode VARCHAR(64), IN p_rid VARCHAR(64), IN p_sid VARCHAR(64),
                                OUT p_retbal DOUBLE, OUT p_stupdate VARCHAR(50), OUT p_emsg VARCHAR(50))
proc: BEGIN
  DECLARE v_nf INT DEFAULT 0;
  DECLARE v_status VARCHAR(10);
  DECLARE v_id BIGINT;
  DECLARE v_owner VARCHAR(10);
  DECLARE v_state VARCHAR(10);
  DECLARE v_card VARCHAR(20);
  DECLARE v_amt DECIMAL(14,2);
  DECLARE v_date DATE;
  DECLARE v_weight INT;
  DECLARE v_dno INT;
  DECLARE v_declared INT;
  DECLARE v_bal DECIMAL(14,2);
  DECLARE v_now DATETIME DEFAULT NOW();
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_nf = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  START TRANSACTION;
  SELECT status INTO v_status FROM client_info WHERE clientid = p_rid LOCK IN SHARE MODE;
  IF v_nf = 1 OR v_status <> 'ACTIVE' THEN
    ROLLBACK; SET p_emsg = 'Terminal Blocked,Contact Kestrel Office!!!'; LEAVE proc;
  END IF;
  -- The draw of the slip, read without a lock; its result key is locked
  -- before the slip row, as the declaration does.
  SELECT TDATE, weight, dr_no INTO v_date, v_weight, v_dno FROM trans_details WHERE barcode = TRIM(p_tbarcode);
  IF v_nf = 1 THEN
    ROLLBACK; SET p_emsg = 'Invalid Barcode!!!'; LEAVE proc;
  END IF;
  SELECT COUNT(*) INTO v_declared FROM result_details
   WHERE rdate = v_date AND WEIGHT = v_weight AND draw_no = v_dno LOCK IN SHARE MODE;
  SELECT id, client_id, state, card_number, tamt INTO v_id, v_owner, v_state, v_card, v_amt
    FROM trans_details WHERE barcode = TRIM(p_tbarcode) FOR UPDATE;
  IF NOT (v_owner <=> p_rid) THEN
    ROLLBACK; SET p_emsg = 'Slip Not Booked On This Terminal!!!'; LEAVE proc;
  END IF;
  IF v_state = 'CANCELLED' THEN
    ROLLBACK; SET p_emsg = 'Slip Already Cancelled!!!'; LEAVE proc;
  END IF;
  IF v_state <> 'BOOKED' OR v_declared > 0 OR draw_close(v_date, v_weight, v_dno) <= NOW() THEN
    ROLLBACK; SET p_emsg = 'Cancel Time Over,Flash Sale Closed!!!'; LEAVE proc;
  END IF;
  SELECT balance INTO v_bal FROM card_details WHERE card_no = v_card FOR UPDATE;
  IF v_nf = 1 THEN
    ROLLBACK; SET p_emsg = 'Invalid Card Number!!!'; LEAVE proc;
  END IF;

  UPDATE card_details SET balance = balance + v_amt WHERE card_no = v_card;
  UPDATE trans_details SET state = 'CANCELLED', status = CONCAT('CANCEL AT:', moment_text(v_now)), done_at = v_now
   WHERE id = v_id;
  INSERT INTO card_ledger (rid, card_no, tdate, ttime, dno, gtype, tbar, opbal, cancelmrp, netbal)
  VALUES (p_rid, v_card, CURRENT_DATE, v_now, CAST(v_dno AS CHAR), 'SILVER', TRIM(p_tbarcode), v_bal, v_amt,
          v_bal + v_amt);
  COMMIT;
  SET p_retbal = v_bal + v_amt, p_stupdate = moment_text(v_now), p_emsg = 'ok';
END //

-- The agent's bookings of a date.
CREATE PROCEDURE TER_PEND_BARNEW(IN p_tdate VARCHAR(20), IN p_rid VARCHAR(10), OUT p_emsg VARCHAR(50))
BEGIN
  DECLARE d DATE DEFAULT day_of_text(p_tdate);
  IF d IS NULL THEN
    SET p_emsg = 'Invalid Date!!!';
  ELSE
    SELECT TDATE, barcode AS BARCODE, card_number AS cardno, gametype AS game, dr_no AS dno, weight, tamt,
           winamt AS WINAMT, status AS status1
      FROM trans_details WHERE client_id = p_rid AND TDATE = d ORDER BY id;
    SET p_emsg = 'ok';
  END IF;
END //

DELIMITER ;
