"""Types of the compiled part of hea_params (python/src): use the package's functions instead."""

from typing import Any


version: str

class ReferenceTables:
    """The element table and the pair enthalpy matrix, read-only, shared by evaluations."""
    @staticmethod
    def bundled() -> ReferenceTables: ...
    @staticmethod
    def read(elements: bytes | None, enthalpy: bytes | None) -> ReferenceTables: ...
    @property
    def issues(self) -> list[str]: ...

def column_registry() -> list[dict[str, Any]]: ...
def default_jobs() -> int: ...
def evaluate_formulas(formulas: list[Any], tables: ReferenceTables, number_slots: list[int],
                      jobs: int, strict: bool, note_limit: int) -> dict[str, Any]:
    """Returns {"numbers": {slot: float64 array}, "formulas": object array of str,
    "notes": [(row, text)], "more_notes": int, "stop": (row, text) | None}."""
    ...

