#!/usr/bin/python3
"""Independent mesh check with VTK: reads an STL file, merges coincident points and prints
   boundary edges, non-manifold edges, triangles and the enclosed volume as key=value lines."""
import sys

import vtk


def main(path):
    reader = vtk.vtkSTLReader()
    reader.SetFileName(path)
    reader.MergingOn()
    clean = vtk.vtkCleanPolyData()
    clean.SetInputConnection(reader.GetOutputPort())
    clean.Update()
    mesh = clean.GetOutput()

    def edge_count(boundary, non_manifold):
        edges = vtk.vtkFeatureEdges()
        edges.SetInputData(mesh)
        edges.SetBoundaryEdges(boundary)
        edges.SetNonManifoldEdges(non_manifold)
        edges.SetFeatureEdges(False)
        edges.SetManifoldEdges(False)
        edges.Update()
        return edges.GetOutput().GetNumberOfLines()

    mass = vtk.vtkMassProperties()
    mass.SetInputData(mesh)
    mass.Update()
    print(f"triangles={mesh.GetNumberOfPolys()}")
    print(f"boundary_edges={edge_count(True, False)}")
    print(f"non_manifold_edges={edge_count(False, True)}")
    print(f"volume={mass.GetVolume():.9g}")


if __name__ == "__main__":
    main(sys.argv[1])
