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
def default_columns() -> list[int]: ...
def radius_sets() -> list[str]: ...
def default_jobs() -> int: ...
def evaluate_formulas(formulas: list[Any], tables: ReferenceTables, number_slots: list[int],
                      text_slots: list[int], jobs: int, strict: bool, note_limit: int,
                      radii: str, syntax: str, groups: str, basis: str) -> dict[str, Any]:
    """Returns {"numbers": {slot: float64 array}, "texts": {slot: list of str}, "formulas":
    object array of str, "notes": [(row, text)], "more_notes": int, "stop": (row, text) |
    None}."""
    ...

