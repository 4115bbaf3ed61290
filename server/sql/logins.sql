-- The terminal's two logins, with least privilege. The passwords come from
-- the session variables @dir_pw and @op_pw set by server/load.
DROP USER IF EXISTS 'ikorp'@'127.0.0.1', 'ikorp'@'localhost', 'kterm'@'127.0.0.1', 'kterm'@'localhost';
SET @s = CONCAT('CREATE USER ''ikorp''@''127.0.0.1'' IDENTIFIED BY ''', @dir_pw, '''');
PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
SET @s = CONCAT('CREATE USER ''ikorp''@''localhost'' IDENTIFIED BY ''', @dir_pw, '''');
PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
SET @s = CONCAT('CREATE USER ''kterm''@''127.0.0.1'' IDENTIFIED BY ''', @op_pw, '''');
PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;
SET @s = CONCAT('CREATE USER ''kterm''@''localhost'' IDENTIFIED BY ''', @op_pw, '''');
PREPARE st FROM @s; EXECUTE st; DEALLOCATE PREPARE st;

-- The directory login may run db_con and nothing else.
GRANT EXECUTE ON PROCEDURE du_vevedodi.db_con TO 'ikorp'@'127.0.0.1', 'ikorp'@'localhost';

