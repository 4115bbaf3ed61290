-- Purchase of coin against a declared slip or at the market price, deposit
-- slips, and the bills.
DELIMITER //

-- The purchase quote of a declared slip: its coins at the draw's sold price
-- with CGST and SGST, less the slip's payback.
CREATE PROCEDURE TER_TKT_DELIVERY(IN p_tbarcode VARCHAR(64), IN p_rid VARCHAR(64), IN p_sid VARCHAR(64),
                                  OUT p_icardno VARCHAR(20), OUT p_ddno INT, OUT p_playqty INT,
                                  OUT p_soldprice DOUBLE, OUT p_billamt DOUBLE, OUT p_cgst DOUBLE,
                                  OUT p_sgst DOUBLE, OUT p_total DOUBLE, OUT p_payback DOUBLE,
                                  OUT p_lessbrkg DOUBLE, OUT p_net DOUBLE, OUT p_emsg VARCHAR(100))
proc: BEGIN
  DECLARE v_nf INT DEFAULT 0;
  DECLARE v_status VARCHAR(10);
  DECLARE v_owner VARCHAR(10);
  DECLARE v_state VARCHAR(10);
  DECLARE v_wyn VARCHAR(1);
  DECLARE v_win DECIMAL(14,2);
  DECLARE v_sp DECIMAL(12,2);
  DECLARE v_tq INT;
  DECLARE v_card VARCHAR(20);
  DECLARE v_dno INT;
  DECLARE v_rate DECIMAL(6,4);
  DECLARE v_bill DECIMAL(14,2);
  DECLARE v_tax DECIMAL(14,2);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_nf = 1;

  SELECT status INTO v_status FROM client_info WHERE clientid = p_rid;
  IF v_nf = 1 OR v_status <> 'ACTIVE' THEN
    SET p_emsg = 'Terminal Blocked,Contact Kestrel Office!!!'; LEAVE proc;
  END IF;
  SELECT client_id, state, wyn, winamt, sp, tq, card_number, dr_no
    INTO v_owner, v_state, v_wyn, v_win, v_sp, v_tq, v_card, v_dno
    FROM trans_details WHERE barcode = TRIM(p_tbarcode);
  IF v_nf = 1 THEN
    SET p_emsg = 'Invalid Barcode!!!'; LEAVE proc;
  END IF;
  IF NOT (v_owner <=> p_rid) THEN
    SET p_emsg = 'Slip Not Booked On This Terminal!!!'; LEAVE proc;
  END IF;
  IF v_state = 'CANCELLED' THEN SET p_emsg = 'Slip Already Cancelled!!!'; LEAVE proc; END IF;
  IF v_state = 'CLAIMED' THEN SET p_emsg = 'PayBack Already Credited!!!'; LEAVE proc; END IF;
  IF v_state = 'PURCHASED' THEN SET p_emsg = 'Slip Already Purchased!!!'; LEAVE proc; END IF;
  IF v_wyn IS NULL THEN SET p_emsg = 'Result Not Declared Yet!!!'; LEAVE proc; END IF;
  SELECT gst_half_rate INTO v_rate FROM game_rules WHERE id = 1;
  SET v_bill = ROUND(v_tq * v_sp, 2);
  SET v_tax = ROUND(v_bill * v_rate, 2);
  SET p_icardno = v_card, p_ddno = v_dno, p_playqty = v_tq, p_soldprice = v_sp, p_billamt = v_bill,
      p_cgst = v_tax, p_sgst = v_tax, p_total = v_bill + 2 * v_tax, p_payback = v_win, p_lessbrkg = 0,
      p_net = GREATEST(v_bill + 2 * v_tax - v_win, 0), p_emsg = 'ok';
END //

-- The purchase window opens: forgets the deposit slips of the agent's last one.
CREATE PROCEDURE TER_TEMPDEP_DEL(IN p_rid VARCHAR(64))
BEGIN
  DELETE FROM temp_deposit WHERE rid = p_rid;
END //

-- A deposit slip entered in the purchase window: what is left on it. The
-- slip is kept for the agent's confirmation, which uses it up.
CREATE PROCEDURE TER_DEP_LESS(IN p_tbarcode VARCHAR(64), IN p_rid VARCHAR(64), IN p_coinqty INT, IN p_purwt INT,
                              IN p_netless DOUBLE, OUT p_tbal DOUBLE, OUT p_emsg VARCHAR(100))
proc: BEGIN
  DECLARE v_nf INT DEFAULT 0;
  DECLARE v_status VARCHAR(10);
  DECLARE v_owner VARCHAR(10);
  DECLARE v_left DECIMAL(14,2);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_nf = 1;
  SELECT status INTO v_status FROM client_info WHERE clientid = p_rid;
  IF v_nf = 1 OR v_status <> 'ACTIVE' THEN
    SET p_emsg = 'Terminal Blocked,Contact Kestrel Office!!!'; LEAVE proc;
  END IF;
  SELECT rid, amount_left INTO v_owner, v_left FROM deposit_slip WHERE barcode = TRIM(p_tbarcode);
  IF v_nf = 1 THEN
    SET p_emsg = 'Invalid Deposit Slip!!!'; LEAVE proc;
  END IF;
  IF NOT (v_owner <=> p_rid) THEN
    SET p_emsg = 'Deposit Slip Not Issued To This Terminal!!!'; LEAVE proc;
  END IF;
  IF v_left <= 0 THEN
    SET p_emsg = 'Deposit Slip Already Used!!!'; LEAVE proc;
  END IF;
  INSERT IGNORE INTO temp_deposit (rid, barcode) VALUES (p_rid, TRIM(p_tbarcode));
  SET p_tbal = v_left, p_emsg = 'ok';
END //

-- Books a purchase: checks the bill against the slip (or the market price)
-- and the deposit slips entered, debits the net payable from the card, uses
-- up the deposit adjusted and issues the bill.
CREATE PROCEDURE TER_TKT_DEL_CONF(
  IN p_tbarcode VARCHAR(64), IN p_rid VARCHAR(64), IN p_sid VARCHAR(64), IN p_custname VARCHAR(200),
  IN p_custmob VARCHAR(64), IN p_product VARCHAR(64), IN p_ddno INT, IN p_playqty INT, IN p_dweight INT,
  IN p_soldprice DOUBLE, IN p_net DOUBLE, IN p_cgst DOUBLE, IN p_sgst DOUBLE, IN p_total DOUBLE,
  IN p_tpayb DOUBLE, IN p_lesspbamt DOUBLE, IN p_tbillamt DOUBLE, IN p_cardno VARCHAR(64),
  OUT p_emsg VARCHAR(100), OUT p_cardnetbal DOUBLE, OUT p_cdt VARCHAR(50), OUT p_tbill_no VARCHAR(20),
  OUT p_billbar VARCHAR(20))
proc: BEGIN
  DECLARE v_nf INT DEFAULT 0;
  DECLARE v_market INT DEFAULT (TRIM(p_tbarcode) = 'Market Buy');
  DECLARE v_status VARCHAR(10);
  DECLARE v_sid VARCHAR(10);
  DECLARE v_id BIGINT;
  DECLARE v_owner VARCHAR(10);
  DECLARE v_state VARCHAR(10);
  DECLARE v_wyn VARCHAR(1);
  DECLARE v_win DECIMAL(14,2) DEFAULT 0;
  DECLARE v_price DECIMAL(12,2);
  DECLARE v_alt DECIMAL(12,2);
  DECLARE v_tq INT;
  DECLARE v_card VARCHAR(20);
  DECLARE v_dno INT;
  DECLARE v_weight INT;
  DECLARE v_rate DECIMAL(6,4);
  DECLARE v_per DECIMAL(14,2);
  DECLARE v_net DECIMAL(14,2);
  DECLARE v_tax DECIMAL(14,2);
  DECLARE v_total DECIMAL(14,2);
  DECLARE v_less DECIMAL(14,2);
  DECLARE v_pay DECIMAL(14,2);
  DECLARE v_held DECIMAL(14,2);
  DECLARE v_bal DECIMAL(14,2);
  DECLARE v_cstatus VARCHAR(10);
  DECLARE v_bar VARCHAR(20);
  DECLARE v_bill BIGINT;
  DECLARE v_billno VARCHAR(20);
  DECLARE v_rem DECIMAL(14,2);
  DECLARE v_seq BIGINT;
  DECLARE v_dbar VARCHAR(20);
  DECLARE v_dleft DECIMAL(14,2);
  DECLARE v_use DECIMAL(14,2);
  DECLARE v_now DATETIME DEFAULT NOW();
  DECLARE v_dup INT DEFAULT 0;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_nf = 1;
  DECLARE CONTINUE HANDLER FOR 1062 SET v_dup = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  IF COALESCE(TRIM(p_custname), '') = '' THEN
    SET p_emsg = 'Enter Customer Name!!!'; LEAVE proc;
  END IF;
  IF COALESCE(TRIM(p_custmob), '') NOT REGEXP '^[0-9]{10}$' THEN
    SET p_emsg = 'Enter Valid Mobile No!!!'; LEAVE proc;
  END IF;
  IF p_product IS NULL OR TRIM(p_product) <> 'SILVER' OR p_dweight IS NULL OR p_dweight NOT IN (5, 10)
     OR p_playqty IS NULL OR p_playqty < 1 OR p_playqty > 100000 THEN
    SET p_emsg = 'Invalid Bill Details!!!'; LEAVE proc;
  END IF;
  SELECT gst_half_rate, IF(p_dweight = 10, deposit_per10, deposit_per5) INTO v_rate, v_per
    FROM game_rules WHERE id = 1;

  START TRANSACTION;
  SELECT status, stockistid INTO v_status, v_sid FROM client_info WHERE clientid = TRIM(p_rid) FOR UPDATE;
  IF v_nf = 1 OR v_status <> 'ACTIVE' THEN
    ROLLBACK; SET p_emsg = 'Terminal Blocked,Contact Kestrel Office!!!'; LEAVE proc;
  END IF;

  IF v_market THEN
    -- At the market price: the open price of the draw now open, or the
    -- day's newest price, as a whole number.
    SET v_price = whole_price(open_price(CURRENT_DATE, p_dweight, current_draw_no(p_dweight)));
    SET v_alt = whole_price(open_price(CURRENT_DATE, p_dweight, 1000000));
    IF p_soldprice IS NULL OR (ABS(p_soldprice - v_price) > 0.005 AND ABS(p_soldprice - v_alt) > 0.005) THEN
      ROLLBACK; SET p_emsg = 'Coin Price Changed,Try Again!!!'; LEAVE proc;
    END IF;
    SET v_price = ROUND(p_soldprice, 2);
    IF p_ddno <> 0 OR ABS(COALESCE(p_tpayb, 0)) > 0.005 THEN
      ROLLBACK; SET p_emsg = 'Bill Figures Mismatch!!!'; LEAVE proc;
    END IF;
    SET v_card = TRIM(p_cardno), v_dno = 0, v_tq = p_playqty;
  ELSE
    SELECT id, client_id, state, wyn, winamt, sp, tq, card_number, dr_no, weight
      INTO v_id, v_owner, v_state, v_wyn, v_win, v_price, v_tq, v_card, v_dno, v_weight
      FROM trans_details WHERE barcode = TRIM(p_tbarcode) FOR UPDATE;
    IF v_nf = 1 THEN
      ROLLBACK; SET p_emsg = 'Invalid Barcode!!!'; LEAVE proc;
    END IF;
    IF NOT (v_owner <=> TRIM(p_rid)) THEN
      ROLLBACK; SET p_emsg = 'Slip Not Booked On This Terminal!!!'; LEAVE proc;
    END IF;
    IF v_state = 'CANCELLED' THEN ROLLBACK; SET p_emsg = 'Slip Already Cancelled!!!'; LEAVE proc; END IF;
    IF v_state = 'CLAIMED' THEN ROLLBACK; SET p_emsg = 'PayBack Already Credited!!!'; LEAVE proc; END IF;
    IF v_state = 'PURCHASED' THEN ROLLBACK; SET p_emsg = 'Slip Already Purchased!!!'; LEAVE proc; END IF;
    IF v_wyn IS NULL THEN ROLLBACK; SET p_emsg = 'Result Not Declared Yet!!!'; LEAVE proc; END IF;
    IF v_weight <> p_dweight THEN
      ROLLBACK; SET p_emsg = 'Weight Mismatch,Select Proper Board!!!'; LEAVE proc;
    END IF;
    IF p_playqty <> v_tq OR p_ddno <> v_dno OR p_soldprice IS NULL OR ABS(p_soldprice - v_price) > 0.005
       OR p_tpayb IS NULL OR ABS(p_tpayb - v_win) > 0.005 OR NOT (TRIM(p_cardno) <=> v_card) THEN
      ROLLBACK; SET p_emsg = 'Bill Figures Mismatch!!!'; LEAVE proc;
    END IF;
  END IF;

  SET v_net = ROUND(v_tq * v_price, 2);
  SET v_tax = ROUND(v_net * v_rate, 2);
  SET v_total = v_net + 2 * v_tax;
  SET v_less = ROUND(COALESCE(p_lesspbamt, 0), 2);
  SET v_pay = GREATEST(v_total - v_win, 0) - v_less;
  IF p_net IS NULL OR ABS(p_net - v_net) > 0.011 OR p_cgst IS NULL OR ABS(p_cgst - v_tax) > 0.011
     OR p_sgst IS NULL OR ABS(p_sgst - v_tax) > 0.011 OR p_total IS NULL OR ABS(p_total - v_total) > 0.021 THEN
    ROLLBACK; SET p_emsg = 'Bill Figures Mismatch!!!'; LEAVE proc;
  END IF;
  IF v_less < 0 OR v_less > v_tq * v_per OR v_pay < 0 THEN
    ROLLBACK; SET p_emsg = 'Deposit Adjust Not Valid!!!'; LEAVE proc;
  END IF;
  IF p_tbillamt IS NULL OR ABS(p_tbillamt - v_pay) > 0.021 THEN
    ROLLBACK; SET p_emsg = 'Bill Figures Mismatch!!!'; LEAVE proc;
  END IF;

  -- The deposit slips entered for this bill, locked, in the order entered.
  SELECT COALESCE(SUM(s.amount_left), 0) INTO v_held
    FROM temp_deposit t JOIN deposit_slip s ON s.barcode = t.barcode
   WHERE t.rid = TRIM(p_rid) AND s.rid = TRIM(p_rid) FOR UPDATE;
  IF v_held < v_less THEN
    ROLLBACK; SET p_emsg = 'Deposit Adjust Not Valid!!!'; LEAVE proc;
  END IF;

  SELECT balance, status INTO v_bal, v_cstatus FROM card_details WHERE card_no = v_card FOR UPDATE;
  IF v_nf = 1 THEN
    ROLLBACK; SET p_emsg = 'Invalid Card Number!!!'; LEAVE proc;
  END IF;
  IF v_cstatus <> 'ACTIVE' THEN
    ROLLBACK; SET p_emsg = 'Card Blocked,Contact Kestrel Office!!!'; LEAVE proc;
  END IF;
  IF v_bal < v_pay THEN
    ROLLBACK; SET p_emsg = 'Insufficient Card Balance!!!'; LEAVE proc;
  END IF;

  -- Use up the deposit: each slip in the order entered gives what is left on it.
  SET v_rem = v_less, v_seq = 0;
  WHILE v_rem > 0 DO
    SET v_nf = 0;
    SELECT t.seq, s.barcode, s.amount_left INTO v_seq, v_dbar, v_dleft
      FROM temp_deposit t JOIN deposit_slip s ON s.barcode = t.barcode
     WHERE t.rid = TRIM(p_rid) AND s.rid = TRIM(p_rid) AND t.seq > v_seq ORDER BY t.seq LIMIT 1;
    IF v_nf = 1 THEN
      ROLLBACK; SET p_emsg = 'Deposit Adjust Not Valid!!!'; LEAVE proc;
    END IF;
    SET v_use = LEAST(v_dleft, v_rem);
    UPDATE deposit_slip SET amount_left = amount_left - v_use WHERE barcode = v_dbar;
    SET v_rem = v_rem - v_use;
  END WHILE;
  DELETE FROM temp_deposit WHERE rid = TRIM(p_rid);

  REPEAT
    SET v_dup = 0;
    SET v_bar = CONCAT('B', DATE_FORMAT(CURRENT_DATE, '%y%m%d'), random_code(13));
    INSERT INTO bills (bill_no, billbar, client_id, stockist_id, tbarcode, card_no, custname, custmob, product, ddno,
                       qty, weight, soldprice, net, cgst, sgst, total, payback, lesspbamt, tbillamt, bdate, btime)
    VALUES (v_bar, v_bar, TRIM(p_rid), v_sid, TRIM(p_tbarcode), v_card, TRIM(p_custname), TRIM(p_custmob), 'SILVER',
            v_dno, v_tq, p_dweight, v_price, v_net, v_tax, v_tax, v_total, v_win, v_less, v_pay, CURRENT_DATE, v_now);
  UNTIL v_dup = 0 END REPEAT;
  SET v_bill = LAST_INSERT_ID();
  SET v_billno = CONCAT('BL', LPAD(v_bill, 8, '0'));
  UPDATE bills SET bill_no = v_billno WHERE id = v_bill;

  IF NOT v_market THEN
    UPDATE trans_details SET state = 'PURCHASED', status = CONCAT('PURCHASED AT:', moment_text(v_now)),
           done_at = v_now WHERE id = v_id;
  END IF;
  UPDATE card_details SET balance = balance - v_pay WHERE card_no = v_card;
  INSERT INTO card_ledger (rid, card_no, tdate, ttime, dno, gtype, tbar, opbal, coinsale, netbal)
  VALUES (TRIM(p_rid), v_card, CURRENT_DATE, v_now, v_billno, 'SILVER', IF(v_market, NULL, TRIM(p_tbarcode)), v_bal,
          v_pay, v_bal - v_pay);
  COMMIT;
  SET p_emsg = 'ok', p_cardnetbal = v_bal - v_pay, p_cdt = moment_text(v_now), p_tbill_no = v_billno,
      p_billbar = v_bar;
END //

-- One of the agent's bills, for the duplicate bill.
CREATE PROCEDURE TER_PRINT_BILL(IN p_billno VARCHAR(20), IN p_rid VARCHAR(10))
BEGIN
  SELECT bdate AS ddate, card_no AS dcardno, qty AS dqty, weight AS dweight, soldprice AS dsoldp, net AS dnet,
         cgst AS dcgst, sgst AS dsgdt, total AS dnetpay, payback AS dpayback, lesspbamt AS dlesspbamt,
         tbillamt AS dtbillamt, product AS ditem, custname AS dcustname, custmob AS dmob, billbar AS dbarcode
    FROM bills WHERE bill_no = TRIM(p_billno) AND client_id = p_rid;
END //

-- The agent's bills of a date, by product ("ALL"/"SILVER") and weight
-- ("ALL"/"5"/"10").
CREATE PROCEDURE TER_VIEW_BILL(IN p_rid VARCHAR(10), IN p_qdate VARCHAR(20), IN p_gtype VARCHAR(20),
                               IN p_weight VARCHAR(10))
BEGIN
  SELECT bdate AS TDATE, bill_no AS BILL_NO, card_no AS cardno, weight, soldprice AS sp, qty, net AS total,
         cgst + sgst AS GST, total AS gtotal, payback, lesspbamt AS DEP_LESS, tbillamt AS NETPAY
    FROM bills
   WHERE client_id = p_rid AND bdate = day_of_text(p_qdate)
     AND (UPPER(TRIM(p_gtype)) = 'ALL' OR product = TRIM(p_gtype))
     AND (UPPER(TRIM(p_weight)) = 'ALL' OR CAST(weight AS CHAR) = TRIM(p_weight))
   ORDER BY id;
END //

DELIMITER ;
