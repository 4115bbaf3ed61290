-- The sale report and the cash report of a date range: one row per day with
-- movements ("detail") or none ("summary"), then the totals row, whose TDATE
-- is NULL. No movement in the range gives no row.
DELIMITER //

CREATE PROCEDURE WP_SALE_REP_PID(IN p_fdate VARCHAR(10), IN p_tdate VARCHAR(10), IN p_rid VARCHAR(10),
                                 IN p_type VARCHAR(10))
BEGIN
  DECLARE f DATE DEFAULT day_of_text(p_fdate);
  DECLARE t DATE DEFAULT day_of_text(p_tdate);
  DECLARE v_comm DECIMAL(5,2) DEFAULT COALESCE((SELECT comm_pct FROM client_info WHERE clientid = p_rid), 0);
  DECLARE v_detail INT DEFAULT (COALESCE(LOWER(TRIM(p_type)), '') <> 'summary');
  DECLARE v_n INT;
  DECLARE v_mrp, v_cancel, v_pwt, v_profit, v_coinsale, v_tds DECIMAL(14,2);

  DROP TEMPORARY TABLE IF EXISTS sale_report_days;
  CREATE TEMPORARY TABLE sale_report_days (
    TDATE DATE PRIMARY KEY, mrp DECIMAL(14,2), cancel DECIMAL(14,2), pwt DECIMAL(14,2),
    profit DECIMAL(14,2), coinsale DECIMAL(14,2), tds DECIMAL(14,2));
  INSERT INTO sale_report_days (TDATE, mrp, cancel, pwt, coinsale)
  SELECT TDATE, SUM(tamt), SUM(IF(state = 'CANCELLED', tamt, 0)), SUM(IF(state = 'CLAIMED', winamt, 0)), 0
    FROM trans_details WHERE client_id = p_rid AND TDATE BETWEEN f AND t GROUP BY TDATE;
  INSERT INTO sale_report_days (TDATE, mrp, cancel, pwt, coinsale)
  SELECT bdate, 0, 0, 0, SUM(tbillamt) FROM bills WHERE client_id = p_rid AND bdate BETWEEN f AND t GROUP BY bdate
  ON DUPLICATE KEY UPDATE coinsale = VALUES(coinsale);
  UPDATE sale_report_days SET profit = ROUND((mrp - cancel) * v_comm / 100, 2);
  UPDATE sale_report_days SET tds = ROUND(profit * 0.05, 2);
  SELECT COUNT(*), SUM(mrp), SUM(cancel), SUM(pwt), SUM(profit), SUM(coinsale), SUM(tds)
    INTO v_n, v_mrp, v_cancel, v_pwt, v_profit, v_coinsale, v_tds FROM sale_report_days;

  SELECT TDATE, mrp, cancel, netmrp, pwt, profit, net, coinsale, tds, net + tds AS NETPAY FROM (
    SELECT TDATE, mrp, cancel, mrp - cancel AS netmrp, pwt, profit, mrp - cancel - pwt - profit AS net, coinsale, tds
      FROM sale_report_days WHERE v_detail
    UNION ALL
    SELECT NULL, v_mrp, v_cancel, v_mrp - v_cancel, v_pwt, v_profit, v_mrp - v_cancel - v_pwt - v_profit, v_coinsale,
           v_tds FROM DUAL WHERE v_n > 0) r
  ORDER BY (r.TDATE IS NULL), r.TDATE;
  DROP TEMPORARY TABLE sale_report_days;
END //

-- Cash at the terminal: received for card top-ups, paid out for cards taken
-- back.
CREATE PROCEDURE TER_CASH_REP(IN p_id VARCHAR(10), IN p_fdate VARCHAR(10), IN p_tdate VARCHAR(10),
                              IN p_rep_type VARCHAR(10))
BEGIN
  DECLARE f DATE DEFAULT day_of_text(p_fdate);
  DECLARE t DATE DEFAULT day_of_text(p_tdate);
  DECLARE v_detail INT DEFAULT (COALESCE(LOWER(TRIM(p_rep_type)), '') <> 'summary');
  DECLARE v_n INT;
  DECLARE v_in, v_out DECIMAL(14,2);

  SELECT COUNT(DISTINCT tdate), SUM(debit), SUM(credit) INTO v_n, v_in, v_out
    FROM dealer_ledger WHERE rid = p_id AND tdate BETWEEN f AND t AND cardno IS NOT NULL;
  SELECT TDATE, recived, payment, cash FROM (
    SELECT tdate AS TDATE, SUM(debit) AS recived, SUM(credit) AS payment, SUM(debit) - SUM(credit) AS cash
      FROM dealer_ledger
     WHERE v_detail AND rid = p_id AND tdate BETWEEN f AND t AND cardno IS NOT NULL
     GROUP BY tdate
    UNION ALL
    SELECT NULL, v_in, v_out, v_in - v_out FROM DUAL WHERE v_n > 0) r
  ORDER BY (r.TDATE IS NULL), r.TDATE;
END //

DELIMITER ;
