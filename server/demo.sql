-- Demo data: one agent with both boards, customer cards, today's prices,
-- news, maintenance passwords, bank accounts, a deposit slip and an online
-- transfer. Loaded by server/start (or server/load DIR --demo).
INSERT INTO client_info (clientid, panid, idprefix, PASS, PASS1, stockistid, stockist, amount, climit, claim_limit,
                         bopt, status)
VALUES ('KA1001', 'ABCDE1234F', 'KT', 'LOGIN12345', 'SPARE67890', 'ST01', 'Riverside Stockist', 25000.00,
        10000000.00, 50000.00, 'y', 'ACTIVE'),
       ('KA1002', 'PQRSX9876Z', 'KT', 'BLOCK12345', NULL, 'ST01', 'Riverside Stockist', 1000.00,
        10000000.00, 0.00, 'n', 'BLOCKED');
INSERT INTO sale_allow_id (rid, sale_5gm, sale_10gm) VALUES ('KA1001', 'y', 'y'), ('KA1002', 'y', 'n');

INSERT INTO card_details (card_no, balance, status) VALUES
  ('4000100020003001', 5000.00, 'ACTIVE'),
  ('4000100020003002', 50000.00, 'ACTIVE'),
  ('4000100020003003', 0.00, 'ACTIVE'),
  ('4000100020003009', 800.00, 'BLOCKED');

-- Today's open prices; a second row changes them from draw 40 on.
DELETE FROM product_tab WHERE pdate = CURRENT_DATE;
INSERT INTO product_tab (pdate, FSNO, openprice10, openprice5) VALUES
  (CURRENT_DATE, 1, 1634.00, 817.00),
  (CURRENT_DATE, 40, 1650.00, 825.00);

INSERT INTO newsnotes (news) VALUES
  ('Welcome to the Kestrel flash sale: draws every 10 minutes from 10:00 AM. Silver coin 999, 5 and 10 grams.');

INSERT INTO EPASSWORD (epass, epass1) VALUES ('CLEAR2026', 'WINSET2026');

INSERT INTO bank (comp_name, bank_name, branch, actype, acno, ifsc) VALUES
  ('Kestrel Bullion Private Limited', 'State Bank of India', 'Fort, Mumbai', 'Current', '30012345678', 'SBIN0000300'),
  ('Kestrel Bullion Private Limited', 'HDFC Bank', 'Nariman Point', 'Current', '50200012345678', 'HDFC0000060');

INSERT INTO deposit_slip (barcode, rid, amount, amount_left, issued_on) VALUES
  ('DEP2026000001', 'KA1001', 1000.00, 1000.00, CURRENT_DATE),
  ('DEP2026000002', 'KA1001', 600.00, 600.00, CURRENT_DATE);

INSERT INTO online_trf (trid, rid, TDATE, ttime, tamt, bank) VALUES
  ('UTR202600001234', 'KA1001', CURRENT_DATE, NOW() - INTERVAL 1 HOUR, 5000.00, 'State Bank of India');
