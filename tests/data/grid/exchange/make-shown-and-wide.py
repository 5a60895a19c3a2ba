#!/usr/bin/env python3
"""Writes two workbooks as LibreOffice Calc (run headless) makes them from
CSV files:

- shown-values.xlsx: numbers in formats of their own, read from
  x,2024-03-15,TRUE,50%
  y,12:30,FALSE,-1234.5
  with the special numbers detected (a date, a time, truth values, a
  percentage) in the English (USA) locale.
- shown-one.xlsx: one cell, the date 2024-03-15, found the same way.
- wide.xlsx: a sheet used past column ZZ: "first" in A1, "far" in AAA1
  (column 703) and "beyond" in AAB2.

Run it from anywhere with LibreOffice installed (soffice on the PATH)."""
import subprocess
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent


def main():
    wide = [[""] * 704 for _ in range(2)]
    wide[0][0], wide[0][702], wide[1][703] = "first", "far", "beyond"
    with tempfile.TemporaryDirectory() as tmp:
        profile = Path(tmp, "profile").as_uri()
        shown = Path(tmp, "shown-values.csv")
        shown.write_text("x,2024-03-15,TRUE,50%\ny,12:30,FALSE,-1234.5\n")
        Path(tmp, "shown-one.csv").write_text("2024-03-15\n")
        Path(tmp, "wide.csv").write_text("".join(",".join(row) + "\n" for row in wide))
        # Comma, double quote, UTF-8 (76), from line 1, English (USA)
        # (1033), quoted fields as text off, special numbers detected.
        infilter = "CSV:44,34,76,1,,1033,false,true"
        for name in ("shown-values.csv", "shown-one.csv", "wide.csv"):
            subprocess.run(["soffice", f"-env:UserInstallation={profile}", "--headless", "--infilter=" + infilter,
                            "--convert-to", "xlsx", "--outdir", str(HERE), str(Path(tmp, name))], check=True)


if __name__ == "__main__":
    main()
