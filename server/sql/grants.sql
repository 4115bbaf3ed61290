-- What the terminal's login 'kterm' may do on the operational database:
-- run the procedures, and the plain statements the terminal makes on the
-- tables it names. Nothing else.
GRANT EXECUTE ON kestrel.* TO 'kterm'@'127.0.0.1', 'kterm'@'localhost';
