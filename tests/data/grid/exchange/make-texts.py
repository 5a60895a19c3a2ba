#!/usr/bin/env python3
"""Writes the text fixtures of the grid's exchange tests: one table of
texts that every text format must carry (quotes, line breaks of each kind,
a tab, leading blanks, other scripts, an empty text, a quote before a line
break), as other programs write it.

- python-texts.csv: Python's csv writer (UTF-8, CR LF record ends).
- python-texts.tsv: the same table as Python's "excel-tab" dialect writes
  it, the text another program puts on the clipboard or drops.
- libreoffice-texts.csv: LibreOffice Calc (run headless) reads
  python-texts.csv and writes it again as CSV (LF record ends, a line break
  inside a cell as LF).
- libreoffice-texts.xlsx: the same sheet saved by LibreOffice as a workbook.

Run it from anywhere with LibreOffice installed (soffice on the PATH)."""
import csv
import shutil
import subprocess
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent

# Case name, text. The names stand in the first column, the texts in the
# second, and "end" in the third shows that no record was cut.
TEXTS = [
    ("quote", 'say "hi"'),
    ("quoted", '"quoted"'),
    ("crlf", "line1\r\nline2"),
    ("lf", "lf1\nlf2"),
    ("cr", "cr1\rcr2"),
    ("tab", "a\tb"),
    ("blanks", "   three blanks"),
    ("scripts", "Привет 温度 ±5 °C مرحبا 😀"),
    ("empty", ""),
    ("quote-break", 'end"\r\nnext'),
    ("delimiters", "a,b;c|d"),
]


def rows():
    return [["case", "text", "mark"]] + [[name, text, "end"] for name, text in TEXTS]


def main():
    with open(HERE / "python-texts.csv", "w", newline="", encoding="utf-8") as f:
        csv.writer(f).writerows(rows())
    with open(HERE / "python-texts.tsv", "w", newline="", encoding="utf-8") as f:
        csv.writer(f, dialect="excel-tab").writerows(rows())
    with tempfile.TemporaryDirectory() as tmp:
        profile = Path(tmp, "profile").as_uri()
        source = Path(tmp, "libreoffice-texts.csv")
        shutil.copy(HERE / "python-texts.csv", source)
        # Comma, double quote, UTF-8 (76), from line 1; quoted fields
        # across lines; every column as text.
        infilter = "CSV:44,34,76,1,1/2/2/2/3/2,0,false,true"
        for target in ("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false", "xlsx"):
            subprocess.run(["soffice", f"-env:UserInstallation={profile}", "--headless", "--infilter=" + infilter,
                            "--convert-to", target, "--outdir", str(HERE), str(source)], check=True)


if __name__ == "__main__":
    main()
