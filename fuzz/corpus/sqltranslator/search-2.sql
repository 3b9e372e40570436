SELECT * FROM (
select d.sigla "Sigla", d.descricao "Destino" from vorla_pec.destino_abate d
)
/* Clausula WHERE */
WHERE "Sigla" = 'O''Brien' 
/* Clausula ORDER BY */
ORDER BY "Destino"