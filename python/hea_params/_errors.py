"""The warnings and errors of hea_params: about formulas, and about data files."""

from __future__ import annotations

import os
import sys

_PACKAGE = os.path.dirname(os.path.abspath(__file__)) + os.sep


def caller_stacklevel() -> int:
    """The stacklevel for warnings.warn, in the function that calls this, that names the line
    of the first caller outside this package: the user's line, however deep the call went."""
    frame = sys._getframe(1)
    level = 1
    while frame.f_back is not None and frame.f_code.co_filename.startswith(_PACKAGE):
        frame = frame.f_back
        level += 1
    return level


class FormulaWarning(UserWarning):
    """A formula whose result is doubtful, with the program's warning text after its row.

    A malformed formula (its seven numbers are nan), an unknown element symbol (it takes part
    with zeros), a symbol written twice, or an element of the table without data.
    """


class FormulaError(ValueError):
    """Under ``strict=True``: a malformed formula or an unknown element symbol.

    ``row`` is the formula's position in the input (0 for the first) and ``formula`` its text.
    """

    # Defaults, so that the error survives pickling (which passes the message alone), as it
    # must to come back from a worker process.
    def __init__(self, message: str, *, row: int | None = None,
                 formula: str | None = None) -> None:
        super().__init__(message)
        self.row = row
        self.formula = formula


class DataWarning(UserWarning):
    """A damaged element file or enthalpy matrix, with the program's warning text.

    The reading never stops: the element records after the fault repeat the last values read,
    and the matrix entries after it stay 0.
    """


class DataError(ValueError):
    """Under ``strict=True``: a damaged element file or enthalpy matrix."""
