-- Card balance and top-up, online transfers and their redeem.
DELIMITER //

CREATE PROCEDURE TER_CARDBAL(IN p_cardno VARCHAR(64), IN p_did VARCHAR(64), OUT p_cbal DOUBLE, OUT p_emsg VARCHAR(100))
proc: BEGIN
  DECLARE v_nf INT DEFAULT 0;
  DECLARE v_status VARCHAR(10);
  DECLARE v_bal DECIMAL(14,2);
  DECLARE v_cstatus VARCHAR(10);
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_nf = 1;
  SELECT status INTO v_status FROM client_info WHERE clientid = p_did;
  IF v_nf = 1 OR v_status <> 'ACTIVE' THEN
    SET p_emsg = 'Terminal Blocked,Contact Kestrel Office!!!'; LEAVE proc;
  END IF;
  SELECT balance, status INTO v_bal, v_cstatus FROM card_details WHERE card_no = p_cardno;
  IF v_nf = 1 THEN
    SET p_emsg = 'Invalid Card Number!!!'; LEAVE proc;
  END IF;
  IF v_cstatus <> 'ACTIVE' THEN
    SET p_emsg = 'Card Blocked,Contact Kestrel Office!!!'; LEAVE proc;
  END IF;
  SET p_cbal = v_bal, p_emsg = 'ok';
END //

-- Moves an amount from the dealer balance to a card; a negative amount moves
-- it back from the card. Neither balance may go below zero.
CREATE PROCEDURE TER_CARDBAL_UPDATE(IN p_cardno VARCHAR(64), IN p_did VARCHAR(64), IN p_utype VARCHAR(64),
                                    IN p_req_amt DOUBLE, OUT p_cbal DOUBLE, OUT p_del_bal DOUBLE,
                                    OUT p_emsg VARCHAR(200))
proc: BEGIN
  DECLARE v_nf INT DEFAULT 0;
  DECLARE v_status VARCHAR(10);
  DECLARE v_dbal DECIMAL(14,2);
  DECLARE v_bal DECIMAL(14,2);
  DECLARE v_cstatus VARCHAR(10);
  DECLARE v_amt DECIMAL(14,2);
  DECLARE v_now DATETIME DEFAULT NOW();
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_nf = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  IF p_utype IS NULL OR p_utype <> 'Dealer' THEN
    SET p_emsg = 'Invalid Request!!!'; LEAVE proc;
  END IF;
  IF p_req_amt IS NULL OR ABS(p_req_amt) > 1000000000 OR ROUND(p_req_amt, 2) = 0 THEN
    SET p_emsg = 'Enter Valid Amount!!!'; LEAVE proc;
  END IF;
  SET v_amt = ROUND(p_req_amt, 2);

  START TRANSACTION;
  SELECT status, amount INTO v_status, v_dbal FROM client_info WHERE clientid = p_did FOR UPDATE;
  IF v_nf = 1 OR v_status <> 'ACTIVE' THEN
    ROLLBACK; SET p_emsg = 'Terminal Blocked,Contact Kestrel Office!!!'; LEAVE proc;
  END IF;
  SET p_del_bal = v_dbal;
  SELECT balance, status INTO v_bal, v_cstatus FROM card_details WHERE card_no = p_cardno FOR UPDATE;
  IF v_nf = 1 THEN
    ROLLBACK; SET p_emsg = 'Invalid Card Number!!!'; LEAVE proc;
  END IF;
  SET p_cbal = v_bal;
  IF v_cstatus <> 'ACTIVE' THEN
    ROLLBACK; SET p_emsg = 'Card Blocked,Contact Kestrel Office!!!'; LEAVE proc;
  END IF;
  IF v_amt > v_dbal THEN
    ROLLBACK; SET p_emsg = 'Insufficient Dealer Balance!!!'; LEAVE proc;
  END IF;
  IF -v_amt > v_bal THEN
    ROLLBACK; SET p_emsg = 'Insufficient Card Balance!!!'; LEAVE proc;
  END IF;

  UPDATE client_info SET amount = amount - v_amt WHERE clientid = p_did;
  UPDATE card_details SET balance = balance + v_amt WHERE card_no = p_cardno;
  INSERT INTO dealer_ledger (rid, tdate, ttime, cardno, opbal, debit, credit, netbal, Comment)
  VALUES (p_did, CURRENT_DATE, v_now, p_cardno, v_dbal, GREATEST(v_amt, 0), GREATEST(-v_amt, 0), v_dbal - v_amt,
          IF(v_amt > 0, 'Card Top-Up', 'Card Withdrawal'));
  INSERT INTO card_ledger (rid, card_no, tdate, ttime, opbal, `limit`, netbal)
  VALUES (p_did, p_cardno, CURRENT_DATE, v_now, v_bal, v_amt, v_bal + v_amt);
  COMMIT;
  SET p_cbal = v_bal + v_amt, p_del_bal = v_dbal - v_amt, p_emsg = 'ok';
END //

-- The agent's online transfers: "no" the ones still to redeem, "yes" the
-- redeemed ones.
CREATE PROCEDURE online_trf_query(IN p_rid VARCHAR(20), IN p_used VARCHAR(10))
BEGIN
  SELECT TDATE, ttime, trid, tamt, bank, redeem_on
    FROM online_trf
   WHERE rid = p_rid
     AND ((LOWER(TRIM(p_used)) = 'no' AND redeem_on IS NULL)
       OR (LOWER(TRIM(p_used)) = 'yes' AND redeem_on IS NOT NULL))
   ORDER BY ttime, trid;
END //

-- Redeems one online transfer into the dealer balance, once. The dealer
-- balance comes back with every answer.
CREATE PROCEDURE online_vou_update(IN p_rid VARCHAR(20), IN p_trid VARCHAR(64), OUT p_netbal DOUBLE,
                                   OUT p_emsg VARCHAR(100))
proc: BEGIN
  DECLARE v_nf INT DEFAULT 0;
  DECLARE v_status VARCHAR(10);
  DECLARE v_dbal DECIMAL(14,2);
  DECLARE v_owner VARCHAR(10);
  DECLARE v_amt DECIMAL(14,2);
  DECLARE v_redeemed DATETIME;
  DECLARE v_now DATETIME DEFAULT NOW();
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_nf = 1;
  DECLARE EXIT HANDLER FOR SQLEXCEPTION BEGIN ROLLBACK; RESIGNAL; END;

  START TRANSACTION;
  SELECT status, amount INTO v_status, v_dbal FROM client_info WHERE clientid = p_rid FOR UPDATE;
  IF v_nf = 1 THEN
    ROLLBACK; SET p_emsg = 'Terminal Not Found,Contact Kestrel Office!!!'; LEAVE proc;
  END IF;
  SET p_netbal = v_dbal;
  IF v_status <> 'ACTIVE' THEN
    ROLLBACK; SET p_emsg = 'Terminal Blocked,Contact Kestrel Office!!!'; LEAVE proc;
  END IF;
  SELECT rid, tamt, redeem_on INTO v_owner, v_amt, v_redeemed FROM online_trf WHERE trid = TRIM(p_trid) FOR UPDATE;
  IF v_nf = 1 OR NOT (v_owner <=> p_rid) THEN
    ROLLBACK; SET p_emsg = 'Invalid Transaction Id!!!'; LEAVE proc;
  END IF;
  IF v_redeemed IS NOT NULL THEN
    ROLLBACK; SET p_emsg = 'Transfer Already Redeemed!!!'; LEAVE proc;
  END IF;
  UPDATE online_trf SET redeem_on = v_now WHERE trid = TRIM(p_trid);
  UPDATE client_info SET amount = amount + v_amt WHERE clientid = p_rid;
  INSERT INTO dealer_ledger (rid, tdate, ttime, cardno, opbal, debit, credit, netbal, Comment)
  VALUES (p_rid, CURRENT_DATE, v_now, NULL, v_dbal, 0, v_amt, v_dbal + v_amt, CONCAT('Online ', LEFT(TRIM(p_trid), 50)));
  COMMIT;
  SET p_netbal = v_dbal + v_amt, p_emsg = 'Amount Redeemed Successfully!!!';
END //

DELIMITER ;
