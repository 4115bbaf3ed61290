-- Directory database: tells a terminal where its operational database is.
CREATE TABLE dbinfo (
  db_name  VARCHAR(20) NOT NULL PRIMARY KEY,
  provider VARCHAR(40) NOT NULL,
  host     VARCHAR(100) NOT NULL,
  port     VARCHAR(10) NOT NULL,
  user_id  VARCHAR(40) NOT NULL,
  password VARCHAR(60) NOT NULL,
  catalog  VARCHAR(60) NOT NULL,
  timeout  VARCHAR(10) NOT NULL
);

DELIMITER //
-- One row, read by position: 0 name, 1 provider, 2 host, 3 port, 4 user,
-- 5 password, 6 catalog, 7 connect time-out.
CREATE PROCEDURE db_con(IN p_db_name VARCHAR(20))
BEGIN
  SELECT db_name, provider, host, port, user_id, password, catalog, timeout
    FROM dbinfo WHERE db_name = p_db_name;
END //
DELIMITER ;
