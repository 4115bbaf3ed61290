-- What the terminal's login 'kterm' may do on the operational database:
-- run the terminal's procedures (not the declaration procedures), and the
-- plain statements the terminal makes, on the tables and columns it names.
-- Nothing else: no INSERT or DELETE, no other table or column.

-- The procedures.
GRANT EXECUTE ON PROCEDURE kestrel.TER_ON_OFF_ID TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.TERGET_RESULT TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.TERGET_RESULT_FILTER TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.TER_BARCODE_LOAD TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.TER_buy TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.TER_TKT_CLAIM TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.TER_TKT_CANCEL TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.TER_TKT_DELIVERY TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.TER_BARCODE_UPDATE TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.TER_PEND_BARNEW TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.TER_CARDBAL TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.TER_CARDBAL_UPDATE TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.TER_TEMPDEP_DEL TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.TER_DEP_LESS TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.TER_TKT_DEL_CONF TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.TER_PRINT_BILL TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.TER_VIEW_BILL TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.WP_SALE_REP_PID TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.TER_CASH_REP TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.online_trf_query TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT EXECUTE ON PROCEDURE kestrel.online_vou_update TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';

-- Login: the agent's account (not its commission or creation date); the
-- login moment and the heartbeat are the only columns it writes.
GRANT SELECT (clientid, panid, idprefix, PASS, PASS1, amount, climit, claim_limit, bopt, status, stockistid,
              stockist, last_login, last_qtime) ON kestrel.client_info TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT UPDATE (last_login, last_qtime) ON kestrel.client_info TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT SELECT ON kestrel.sale_allow_id TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT SELECT ON kestrel.newsnotes TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT SELECT ON kestrel.ver TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
-- Maintenance passwords: the two values, not the table as a whole.
GRANT SELECT (epass, epass1) ON kestrel.EPASSWORD TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
-- Logout: marks the agent's rows.
GRANT SELECT (lid) ON kestrel.loginlog TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT UPDATE (logouttime, logyn) ON kestrel.loginlog TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
-- Sale screen: prices, results, whether a card exists (not its balance).
GRANT SELECT ON kestrel.product_tab TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT SELECT ON kestrel.result_details TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT SELECT (card_no) ON kestrel.card_details TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
-- Duplicate slip, card ledger, dealer ledger, bank accounts.
GRANT SELECT ON kestrel.trans_details TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT SELECT ON kestrel.card_ledger TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT SELECT ON kestrel.dealer_ledger TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
GRANT SELECT ON kestrel.bank TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
