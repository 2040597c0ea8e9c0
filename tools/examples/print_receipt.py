#!/usr/bin/env python3
"""A host program in Python: loads ledgix.so with ctypes, loads the active
printer's driver from a "drukfisk" directory and prints one receipt.

    print_receipt.py [--library LEDGIX.SO] [--dir DRUKFISK] [--terminal ADDRESS]

Texts cross the library in Windows-1250. Exit code: the result code (0 printed).
"""
import argparse
import ctypes
import datetime
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def load_ledgix(path):
    lib = ctypes.CDLL(path)
    text = ctypes.c_void_p  # a counted text: a pointer the library owns
    doc = ctypes.c_void_p
    signatures = {
        "dfUtworzTekst": (text, [ctypes.c_char_p, ctypes.c_int32]),
        "dfZwolnijTekst": (None, [text]),
        "dfUtworzDokument": (doc, []),
        "dfUstawWDokumencie": (None, [doc, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p]),
        "dfZwolnijDokument": (None, [doc]),
        "dfUstawIPTerminala": (ctypes.c_int32, [text]),
        "dfZaladujSterownik": (ctypes.c_int32, [text]),
        "dfZamknijPort": (ctypes.c_int32, []),
        "dfZwolnijSterownik": (ctypes.c_int32, []),
        "dfDrukujParagon": (ctypes.c_int32, [doc, ctypes.c_double, ctypes.c_int32]),
        "dfOpisBledu": (None, [ctypes.POINTER(text), ctypes.c_int32]),
    }
    for name, (restype, argtypes) in signatures.items():
        fn = getattr(lib, name)
        fn.restype = restype
        fn.argtypes = argtypes
    return lib


def counted(lib, value):
    data = value.encode("cp1250")
    return lib.dfUtworzTekst(data, len(data))


def as_date(moment):
    """A date-time as the suite passes it: days since 30 December 1899."""
    return (moment - datetime.datetime(1899, 12, 30)).total_seconds() / 86400.0


def error_text(lib, code):
    description = ctypes.c_void_p()
    lib.dfOpisBledu(ctypes.byref(description), code)
    text = ctypes.string_at(description.value).decode("cp1250") if description.value else ""
    lib.dfZwolnijTekst(description)
    return text


RECEIPT = {
    "NAGLOWEK": {"SUMA": "16.97"},
    "1": {"TOWAR": "Kawa ziarnista", "VAT_NR": "1", "CENA": "12.99", "ILOSC": "1", "WART": "12.99"},
    "2": {"TOWAR": "Bułka żytnia", "VAT_NR": "2", "CENA": "0.99", "ILOSC": "2", "WART": "1.98"},
    "3": {"TOWAR": "Woda źródlana", "VAT_NR": "1", "CENA": "2.00", "ILOSC": "1", "WART": "2.00"},
    "P1": {"KWOTA PLATN": "16.97", "TYP PLATN": "0", "NAZWA PLATN": "Gotówka"},
    "STOPKA": {"ZAPLACONO": "20.00", "RESZTA": "3.03", "NUMER": "PY/1",
               "OBSLUGUJACY": "Łukasz Żółkiewski"},
}


def main():
    parser = argparse.ArgumentParser(description="Print a sample receipt through ledgix.so.")
    parser.add_argument("--library", default=os.path.join(os.getcwd(), "ledgix.so"))
    parser.add_argument("--dir", default=os.path.join(os.getcwd(), "drukfisk"))
    parser.add_argument("--terminal", default="")
    args = parser.parse_args()

    lib = load_ledgix(os.path.abspath(args.library))
    if args.terminal:
        address = counted(lib, args.terminal)
        lib.dfUstawIPTerminala(address)
        lib.dfZwolnijTekst(address)
    directory = counted(lib, args.dir)
    rc = lib.dfZaladujSterownik(directory)
    lib.dfZwolnijTekst(directory)
    if rc == 0:
        receipt = lib.dfUtworzDokument()
        for section, lines in RECEIPT.items():
            for key, value in lines.items():
                lib.dfUstawWDokumencie(receipt, section.encode("cp1250"), key.encode("cp1250"),
                                       value.encode("cp1250"))
        rc = lib.dfDrukujParagon(receipt, as_date(datetime.datetime.now()), 1)
        lib.dfZwolnijDokument(receipt)
    if rc == 0:
        print("receipt printed")
    else:
        print("error %d: %s" % (rc, error_text(lib, rc)), file=sys.stderr)
    lib.dfZamknijPort()
    lib.dfZwolnijSterownik()
    return 0 if rc == 0 else max(1, min(255, rc))


if __name__ == "__main__":
    sys.exit(main())
