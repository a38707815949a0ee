"""The δ–ΔH and Ω–δ maps: the files the command writes, one marker per plotted alloy, the
windows, and the rows left out."""

from __future__ import annotations

import subprocess
import sys
import warnings
import xml.etree.ElementTree as ET
from pathlib import Path

import pandas as pd
import pytest
from matplotlib.figure import Figure

import hea_params
from hea_params import plot
from conftest import EXAMPLE_LIST

SVG = "{http://www.w3.org/2000/svg}"
KINDS = {"delta-enthalpy": "Guo et al. 2013", "omega-delta": "Yang & Zhang 2012"}


def run_command(*arguments, check=True) -> subprocess.CompletedProcess:
    done = subprocess.run([sys.executable, "-m", "hea_params.plot", *map(str, arguments)],
                          capture_output=True, text=True)
    assert not check or done.returncode == 0, done.stderr
    return done


def groups(svg: Path, prefix: str) -> dict[str, ET.Element]:
    return {g.get("id"): g for g in ET.parse(svg).iter(f"{SVG}g")
            if g.get("id", "").startswith(prefix)}


def markers(group: ET.Element) -> int:
    """The markers a scatter collection drew: <use> of a shared marker, or an own <path>."""
    marks = sum(1 for _ in group.iter(f"{SVG}use"))
    shapes = sum(1 for element in group.iter(f"{SVG}path"))
    defined = sum(1 for d in group.iter(f"{SVG}defs") for _ in d.iter(f"{SVG}path"))
    return marks + shapes - defined


def texts(svg: Path) -> str:
    return " ".join("".join(t.itertext()) for t in ET.parse(svg).iter(f"{SVG}text"))


@pytest.fixture
def example_table(program: Path, tmp_path: Path) -> Path:
    path = tmp_path / "wyniki.txt"
    subprocess.run([program, "-o", path, "--columns", "all", EXAMPLE_LIST], check=True)
    return path


@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("extension, magic", [(".svg", b"<?xml"), (".png", b"\x89PNG"),
                                              (".pdf", b"%PDF")])
def test_the_command_writes_the_map_by_extension(example_table, tmp_path, kind, extension,
                                                 magic):
    out = tmp_path / f"map{extension}"
    run_command(example_table, "-o", out, "--kind", kind)
    assert out.read_bytes().startswith(magic)


@pytest.mark.parametrize("kind", KINDS)
def test_each_plotted_alloy_is_one_marker_and_the_windows_are_named(example_table, tmp_path,
                                                                    kind):
    out = tmp_path / "map.svg"
    run_command(example_table, "-o", out, "--kind", kind)
    points = groups(out, "hea-points-")
    assert sum(markers(g) for g in points.values()) == 23
    assert len(points) == 4  # FCC, BCC, FCC+BCC, FCC+HCP
    assert "hea-window-yang-zhang-2012" in groups(out, "hea-window-")
    shown = texts(out)
    assert "Yang & Zhang 2012" in shown and KINDS[kind] in shown
    assert "δ (%)" in shown and ("ΔH (kJ/mol)" in shown or "Ω" in shown)
    assert "FCC (12)" in shown and "BCC (9)" in shown


def test_the_guo_window_and_the_ringed_alloys_on_the_delta_enthalpy_map(example_table, tmp_path):
    out = tmp_path / "map.svg"
    run_command(example_table, "-o", out, "--x", "DELTA")  # by DELTA_W every one is inside
    assert "hea-window-guo-2013" in groups(out, "hea-window-")
    df = hea_params.read_results(example_table)
    inside = ((df["DELTA"] <= 6.6) & (df["OMEGA"] >= 1.1)).sum()
    assert 0 < inside < 23
    assert markers(groups(out, "hea-yang-zhang-met")["hea-yang-zhang-met"]) == inside


def frame(rows: list[tuple[float, float, float, str]]) -> pd.DataFrame:
    return pd.DataFrame(rows, columns=["DELTA_W", "H_MIX", "OMEGA", "STRUCTURE"])


@pytest.mark.parametrize("draw, left_out, text", [
    (plot.delta_enthalpy_map, 2, "2 of 5 rows have a non-finite δ or ΔH"),
    (plot.omega_delta_map, 3, "3 of 5 rows have a non-finite or non-positive δ or Ω"),
])
def test_rows_that_cannot_be_drawn_are_left_out_and_counted(tmp_path, draw, left_out, text):
    df = frame([(1.0, -5.0, 3.0, "FCC"), (float("nan"),) * 3 + ("BCC",),
                (2.0, 0.0, float("inf"), "BCC"), (3.0, float("-inf"), 0.0, ""),
                (4.0, -2.0, 0.5, "")])
    with pytest.warns(UserWarning, match=text):
        ax = draw(df)
    drawn = sum(len(c.get_offsets()) for c in ax.collections
                if str(c.get_gid()).startswith("hea-points-"))
    assert drawn == 5 - left_out


@pytest.mark.parametrize("draw", [plot.delta_enthalpy_map, plot.omega_delta_map])
def test_an_empty_table_gives_an_empty_map_and_a_warning(tmp_path, draw):
    ax = Figure().add_subplot()
    with pytest.warns(UserWarning, match="no rows"):
        assert draw(hea_params.evaluate([]), ax=ax) is ax
    assert not [c for c in ax.collections if str(c.get_gid()).startswith("hea-points-")]
    ax.figure.savefig(tmp_path / "empty.png")


def test_the_command_on_an_empty_table_warns_and_draws(tmp_path):
    table = tmp_path / "none.jsonl"
    table.write_text("")
    done = run_command(table, "-o", tmp_path / "map.svg")
    assert "hea_params.plot: the table has no rows" in done.stderr
    assert groups(tmp_path / "map.svg", "hea-window-")


def test_many_kinds_share_one_other_colour():
    df = frame([(1.0 + k / 10, -k / 2, 2.0, f"S{k % 13}") for k in range(40)])
    ax = plot.delta_enthalpy_map(df, ax=Figure().add_subplot())
    labels = [c.get_label() for c in ax.collections if str(c.get_gid()).startswith("hea-points")]
    assert len(labels) == 10 and labels[-1] == "other: 4 kinds (12)"
    assert sum(int(label.rsplit("(", 1)[1].split()[0].rstrip(")")) for label in labels) == 40


def test_one_colour_without_a_column_to_colour_by():
    df = frame([(1.0, -5.0, 3.0, "FCC"), (2.0, -1.0, 3.0, "BCC")]).drop(columns="STRUCTURE")
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        ax = plot.omega_delta_map(df, color_by=None, ax=Figure().add_subplot())
    assert [c.get_label() for c in ax.collections if c.get_gid() == "hea-points-0"] == ["alloys (2)"]
    with pytest.raises(ValueError, match="no column 'STRUCTURE' to colour by"):
        plot.delta_enthalpy_map(df, ax=Figure().add_subplot())


@pytest.mark.parametrize("arguments, status, text", [
    (["missing.tsv", "-o", "map.svg"], 1, "cannot read the table"),
    (["{table}", "-o", "map.gif"], 2, "the output must end in .svg, .png, .pdf"),
    (["{table}", "-o", "map.svg", "--kind", "phase"], 2, "invalid choice"),
    (["{table}", "-o", "no/such/folder/map.svg"], 1, "cannot write the map"),
    (["{table}", "-o", "map.svg", "--color-by", "KOLOR"], 2, "no column 'KOLOR'"),
])
def test_the_command_says_what_is_wrong(example_table, tmp_path, arguments, status, text):
    arguments = [a.replace("{table}", str(example_table)) for a in arguments]
    done = subprocess.run([sys.executable, "-m", "hea_params.plot", *arguments], cwd=tmp_path,
                          capture_output=True, text=True)
    assert done.returncode == status and text in done.stderr


def test_the_papers_delta_unless_told_and_a_warning_without_it():
    both = frame([(5.0, -5.0, 3.0, "FCC")]).assign(DELTA=1.0)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        ax = plot.delta_enthalpy_map(both, ax=Figure().add_subplot())
    assert ax.collections[-2].get_offsets()[0][0] == 5.0 and ax.get_xlabel() == "δ (%)"
    ax = plot.delta_enthalpy_map(both, x="DELTA", ax=Figure().add_subplot())
    assert "plain mean" in ax.get_xlabel()
    with pytest.warns(plot.MapWarning, match="no DELTA_W") as caught:
        plot.omega_delta_map(both.drop(columns="DELTA_W"), ax=Figure().add_subplot())
    assert caught[0].filename == __file__  # the caller's line


def test_above_the_threshold_the_density_is_drawn_as_a_raster(monkeypatch, tmp_path):
    monkeypatch.setattr(plot._maps, "DENSITY_ABOVE", 50)
    rows = [(0.1 * k % 9, -(k % 13), 1.0 + k % 7, "FCC") for k in range(400)]
    figure = Figure()
    ax = plot.delta_enthalpy_map(frame(rows), ax=figure.add_subplot())
    assert [c.get_gid() for c in ax.collections if c.get_gid()] == ["hea-density"]
    assert "density of 400 alloys" in [t.get_text() for t in ax.get_legend_handles_labels()[1]] \
        or any("400" in text.get_text() for legend in ax.findobj(lambda a: hasattr(a, "texts"))
               for text in getattr(legend, "texts", []))
    figure.savefig(tmp_path / "map.svg")
    svg = (tmp_path / "map.svg").read_text()
    assert "<image" in svg and svg.count("<path") < 200  # one image, not a marker a point


def test_labels_and_scatter_keywords_reach_the_points():
    df = frame([(1.0, -5.0, 3.0, "FCC"), (2.0, -1.0, 3.0, "BCC")]).assign(name=["a", "b"])
    ax = plot.delta_enthalpy_map(df, ax=Figure().add_subplot(), label="name", marker="s",
                                 s=50)
    assert sorted(t.get_text() for t in ax.texts if t.get_gid() == "hea-point-label") == ["a", "b"]
    points = [c for c in ax.collections if (c.get_gid() or "").startswith("hea-points")]
    assert {float(c.get_sizes()[0]) for c in points} == {50.0}


def test_legends_stay_inside_the_callers_panel():
    from matplotlib.backends.backend_agg import FigureCanvasAgg
    figure = Figure(figsize=(10, 4), layout="constrained")
    FigureCanvasAgg(figure)
    left, right = figure.subplots(1, 2)
    plot.delta_enthalpy_map(frame([(1.0, -5.0, 3.0, "FCC")]), ax=left)
    figure.canvas.draw()
    renderer = figure.canvas.get_renderer()
    for legend in left.findobj(lambda a: a.__class__.__name__ == "Legend"):
        box = legend.get_window_extent(renderer)
        assert box.x1 <= left.get_window_extent(renderer).x1 + 1
    assert right.get_window_extent(renderer).width > 0.3 * figure.bbox.width


# What the command leaves on disk when the map cannot be written or would replace the table:
# each row a shell command, its exit status, a fragment of stderr, and the file that must be
# as it was.
@pytest.mark.parametrize("command, status, text, kept", [
    ("(ulimit -f 10; {plot} {table} -o keep.svg)", 1, "cannot write the map", "keep.svg"),
    ("cp {table} t.svg; {plot} t.svg -o t.svg", 1, "is the table itself", "t.svg"),
    ("ln -s {table} link.svg; {plot} {table} -o link.svg", 1, "is the table itself", "{table}"),
    ("{plot} {table} -o keep.svg 2>&-; cat keep.svg >/dev/null", 0, "", "{table}"),
], ids=["file-size-limit", "output-is-input", "output-links-to-input", "closed-stderr"])
def test_the_map_is_whole_or_not_written(example_table, tmp_path, command, status, text, kept):
    keep = tmp_path / "keep.svg"
    keep.write_bytes(b"<svg>earlier map</svg>" * 2000)  # 44 KB: more than the size limit
    plot_command = f"{sys.executable} -m hea_params.plot"
    command = command.format(plot=plot_command, table=example_table)
    kept_path = Path(kept.format(table=example_table)) if "{" in kept else tmp_path / kept
    before = kept_path.read_bytes() if kept_path.exists() else example_table.read_bytes()
    done = subprocess.run(["bash", "-c", command], cwd=tmp_path, capture_output=True, text=True)
    assert done.returncode == status, done.stderr
    assert text in done.stderr
    if status:
        assert kept_path.read_bytes() == before
    else:
        assert keep.read_bytes().startswith(b"<?xml")
    assert not [p.name for p in tmp_path.iterdir() if p.name.startswith(".keep.svg.")]
