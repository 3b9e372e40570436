SELECT T.*  FROM (
select 0 SEL, c.codigo_camara "Câmara", c.descricao "Descrição" from vorla_mat.camara c where c.ativo = 1
) T 
/* Clausula WHERE */
WHERE Upper("Descrição") LIKE '%CAM%' 
/* Clausula ORDER BY */
ORDER BY "Câmara"