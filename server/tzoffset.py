"""Prints the time zone offset (+HH:MM) at which the local time of day is the given HH:MM now."""
import sys, time, datetime
want = sys.argv[1]
h, m = (int(x) for x in want.split(":")[:2])
now = datetime.datetime.now(datetime.timezone.utc)
target = now.replace(hour=h, minute=m, second=0, microsecond=0)
diff = (target - now).total_seconds() / 60.0
# MariaDB takes offsets from -12:59 to +13:00: pick the equivalent in range.
while diff > 13 * 60: diff -= 24 * 60
while diff < -(12 * 60 + 59): diff += 24 * 60
mins = int(round(diff))
sign = "+" if mins >= 0 else "-"
mins = abs(mins)
print(f"{sign}{mins // 60:02d}:{mins % 60:02d}")
