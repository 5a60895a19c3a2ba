#!/usr/bin/env python3
"""Writes far-apart.xlsx: a workbook LibreOffice writes whose used area is
200 columns by 20,000 rows (A1 to GR20000, the most cells a grid may take)
but which holds a few cells: a text at each corner, a formula that ends in
an error, a formula with a number, a number and a text with a line break;
and far-cells.xlsx: two texts, in A1 and in a workbook's last cell
(XFD1048576).

Run it with the system's Python (the one with LibreOffice's uno module) and
soffice on the PATH."""
import os
import subprocess
import tempfile
import time
from pathlib import Path

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException

HERE = Path(__file__).resolve().parent


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def main():
    with tempfile.TemporaryDirectory() as tmp:
        pipe = "make-far-apart-%d" % os.getpid()
        office = subprocess.Popen(["soffice", "--headless", "--invisible", "--norestore",
                                   "-env:UserInstallation=" + Path(tmp).as_uri(),
                                   "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe])
        try:
            local = uno.getComponentContext()
            resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
            for _ in range(600):
                try:
                    ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                    break
                except NoConnectException:
                    time.sleep(0.1)
            desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
            doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
            sheet = doc.getSheets().getByIndex(0)
            sheet.getCellRangeByName("A1").setString("first")
            sheet.getCellRangeByName("GR20000").setString("last")
            sheet.getCellRangeByName("B2").setFormula("=1/0")
            sheet.getCellRangeByName("C3").setFormula("=2*21")
            sheet.getCellRangeByName("D4").setValue(3.5)
            sheet.getCellRangeByName("E5").setString("line1\nline2")
            target = (HERE / "far-apart.xlsx").as_uri()
            doc.storeToURL(target, (prop("FilterName", "Calc MS Excel 2007 XML"), prop("Overwrite", True)))
            doc.close(True)
            doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))
            sheet = doc.getSheets().getByIndex(0)
            sheet.getCellRangeByName("A1").setString("first")
            sheet.getCellRangeByName("XFD1048576").setString("last")
            target = (HERE / "far-cells.xlsx").as_uri()
            doc.storeToURL(target, (prop("FilterName", "Calc MS Excel 2007 XML"), prop("Overwrite", True)))
            doc.close(True)
            desktop.terminate()
        finally:
            try:
                office.wait(timeout=20)
            except subprocess.TimeoutExpired:
                office.kill()


if __name__ == "__main__":
    main()
